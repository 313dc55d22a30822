#pragma once

#include <string>

namespace Cretavale::Expedition
{

class ExpeditionConfig;

// Where the energy refill of a visit came from, if it had one.
enum class EnergyRefillSource
{
    NONE = 0,
    REWARDED_AD = 1,
    HARD_CURRENCY = 2,
    FREE = 3, // given without payment or ad: the guided onboarding's refill, or the no-ads trinket's
};

class ExpeditionAnalytics
{
public:
    // "expedition_started": the digsite, the bones of its dinosaurs still missing (any fossil, and superb ones),
    // whether it is a replay.
    static void SendExpeditionStartedEvent(const ExpeditionConfig& config, bool digAgain);
    // "expedition_finished"; "ads_watched" is true only for a refill paid by watching an advertisement.
    static void SendExpeditionFinishedEvent(const std::string& expeditionLevel, int uncoveredFossilCount,
                                            int fossilTotal, int spentEnergy, EnergyRefillSource refill, int timeSpent,
                                            const std::string& reason, int hcSpent, int radarsUsed);
};

} // namespace Cretavale::Expedition
