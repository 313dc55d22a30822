#include "digsite/expedition/amber/AmberAnalytics.h"

#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::AmberSystem
{

using QuillGames::AnalyticsParameter;

void AmberAnalytics::SendAmberAvailableAnalytics(int fossilAmount, int amberAmount)
{
    QuillGames::SendAnalyticsEvent("amber_available", {AnalyticsParameter("bones_qty", fossilAmount),
                                                       AnalyticsParameter("amber_qty", amberAmount)});
}

void AmberAnalytics::SendAmberFoundAnalytics(int fossilsRemaining, int energyRemaining, bool usedMoreEnergy)
{
    QuillGames::SendAnalyticsEvent("amber_found", {AnalyticsParameter("bones_left", fossilsRemaining),
                                                   AnalyticsParameter("energy_left", energyRemaining),
                                                   AnalyticsParameter("more_energy_used", usedMoreEnergy)});
}

void AmberAnalytics::SendAmberAnalyzedAnalytics(const std::string& dinoName, int dnaRewardedAmount,
                                                const std::string& rewardedSkinId, int rewardedSkinPartsAmount,
                                                const std::string& rewardedPoseId, int rewardedPosePartsAmount,
                                                bool convertedToDna, bool convertedToCurrency)
{
    QuillGames::SendAnalyticsEvent(
        "amber_analyzed",
        {AnalyticsParameter("dino_name", dinoName), AnalyticsParameter("dna_qty", dnaRewardedAmount),
         AnalyticsParameter("skin_id", rewardedSkinId), AnalyticsParameter("skin_qty", rewardedSkinPartsAmount),
         AnalyticsParameter("pose_id", rewardedPoseId), AnalyticsParameter("pose_qty", rewardedPosePartsAmount),
         AnalyticsParameter("converted_to_dna", convertedToDna),
         AnalyticsParameter("converted_to_currency", convertedToCurrency)});
}

} // namespace Cretavale::AmberSystem
