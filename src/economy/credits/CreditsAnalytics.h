#pragma once

#include "economy/credits/ICreditsAnalytics.h"

#include "services/analytics/AnalyticsParameter.h"

#include <memory>
#include <vector>

namespace QuillGames
{
class IAnalytics;
}

namespace QuillGames::Analytics
{

// "ql_virtual_transaction" and "ql_no_currency" through the analytics service.
class CreditsAnalytics final : public ICreditsAnalytics
{
public:
    static constexpr const char* VirtualTransactionEvent = "ql_virtual_transaction";
    static constexpr const char* NoCurrencyEvent = "ql_no_currency";

    // Throws std::invalid_argument("Analytics can not be null") without a service.
    explicit CreditsAnalytics(std::shared_ptr<IAnalytics> analytics);

    void LogNoCurrency(const std::string& transactionId, const std::string& transactionCredit, double creditCurrent,
                       double creditDelta, const std::string& transactionSource) override;
    void LogVirtualTransaction(const std::string& transactionId, const std::string& transactionCredit,
                               double creditCurrent, double creditDelta, const std::string& transactionSource) override;
    std::string GenerateUniqueString() override;

private:
    std::shared_ptr<IAnalytics> analytics;
    // The event's parameters, named once; each event only sets the values (a change costs no key texts).
    std::vector<AnalyticsParameter> virtualTransaction;
};

} // namespace QuillGames::Analytics
