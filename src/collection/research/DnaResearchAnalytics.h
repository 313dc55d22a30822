#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Cretavale::Research
{

class DnaResearchService;

// The research's analytics events ("research_open", "research_unlocked", "research_bought"), through the
// registered IAnalytics; prices are read from the service, balances from the registered CreditsService.
class DnaResearchAnalytics
{
public:
    // The analytics code of each currency a price may be in.
    static inline const std::map<std::string, std::string> CurrencyCodes = {
        {"HARD", "hc"}, {"SOFT", "sc"}, {"RESEARCH", "mc"}};

    explicit DnaResearchAnalytics(const DnaResearchService* service) : service_(service) {}

    void SendOpenResearchScreenEvent() const;
    void SendResearchUnlockedEvent(int32_t dinoId, const std::string& upgradeId) const;
    void SendResearchBoughtEvent(int32_t dinoId, const std::string& upgradeId) const;

    // The code of a currency; a currency without one is sent as its id (logged).
    static std::string CurrencyCode(const std::string& currencyId);

private:
    const DnaResearchService* service_;
};

} // namespace Cretavale::Research
