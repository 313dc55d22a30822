/*
 * Turns amber events into named analytics events with typed parameters. Each public method only
 * fixes the event name and the parameter keys; the shared Send helper finds the analytics service
 * and passes the event on. Without a registered service the event is dropped silently, so callers
 * need no check of their own.
 */
#include "expedition/amber/AmberAnalytics.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::AmberSystem
{

using QuillGames::AnalyticsParameter;

namespace
{
// The service is looked up for each event, so one registered or replaced later is used from the
// next event on. It must be registered under IAnalytics itself, since lookup goes by the exact
// registration type.
void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    if (auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}
} // namespace

void AmberAnalytics::SendAmberAvailableAnalytics(int fossilAmount, int amberAmount)
{
    // The keys say "bones" where the arguments say fossils. Renaming an argument leaves the sent
    // data alone; changing a key alters it.
    Send("amber_available",
         {AnalyticsParameter("bones_qty", fossilAmount), AnalyticsParameter("amber_qty", amberAmount)});
}

void AmberAnalytics::SendAmberFoundAnalytics(int fossilsRemaining, int energyRemaining, bool usedMoreEnergy)
{
    Send("amber_found",
         {AnalyticsParameter("bones_left", fossilsRemaining), AnalyticsParameter("energy_left", energyRemaining),
          AnalyticsParameter("more_energy_used", usedMoreEnergy)});
}

void AmberAnalytics::SendAmberAnalyzedAnalytics(const std::string& dinoName, int dnaRewardedAmount,
                                                const std::string& rewardedSkinId, int rewardedSkinPartsAmount,
                                                const std::string& rewardedPoseId, int rewardedPosePartsAmount,
                                                bool convertedToDna, bool convertedToCurrency)
{
    // All eight parameters are sent every time, including zero amounts and empty ids, so the event
    // keeps one shape.
    Send("amber_analyzed",
         {AnalyticsParameter("dino_name", dinoName), AnalyticsParameter("dna_qty", dnaRewardedAmount),
          AnalyticsParameter("skin_id", rewardedSkinId), AnalyticsParameter("skin_qty", rewardedSkinPartsAmount),
          AnalyticsParameter("pose_id", rewardedPoseId), AnalyticsParameter("pose_qty", rewardedPosePartsAmount),
          AnalyticsParameter("converted_to_dna", convertedToDna),
          AnalyticsParameter("converted_to_currency", convertedToCurrency)});
}

} // namespace Cretavale::AmberSystem
