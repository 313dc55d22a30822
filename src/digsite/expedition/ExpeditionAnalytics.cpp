/*
 * Reports the start and the end of a dig as analytics events. The start event works out its totals
 * from the catalogue, while the end event passes on the numbers its caller has gathered.
 */
#include "digsite/expedition/ExpeditionAnalytics.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "digsite/expedition/ExpeditionConfig.h"
#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Expedition
{

using QuillGames::AnalyticsParameter;

void ExpeditionAnalytics::SendExpeditionStartedEvent(const ExpeditionConfig& config, bool digAgain)
{
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    int fossilsLeft = 0;
    int superbLeft = 0;
    // The totals run over all dinosaurs of the digsite: two that lack 4 and 3 bones report 7.
    // Without balance data the list is empty and both totals are 0.
    for (const auto& dino : config.DinossaurConfigList())
    {
        fossilsLeft += manager->GetMissingFossilCount(*dino);
        superbLeft += manager->GetMissingRarityFossilCount(*dino, Inventory::FossilRarity::SUPERB, false);
    }
    QuillGames::SendAnalyticsEvent("expedition_started",
                                   {AnalyticsParameter("expedition_level", std::to_string(config.expeditionId)),
                                    AnalyticsParameter("total_fossils_left", fossilsLeft),
                                    AnalyticsParameter("superb_fossils_left", superbLeft),
                                    AnalyticsParameter("dig_again", digAgain)});
}

// Several neighbouring parameters are plain ints, so swapped arguments compile and end up under
// the wrong names.
void ExpeditionAnalytics::SendExpeditionFinishedEvent(const std::string& expeditionLevel, int uncoveredFossilCount,
                                                      int fossilTotal, int spentEnergy, EnergyRefillSource refill,
                                                      int timeSpent, const std::string& reason, int hcSpent,
                                                      int radarsUsed)
{
    // The level arrives as text here, whereas the start event makes it from expeditionId; the two
    // events match only if the caller passes that same id.
    QuillGames::SendAnalyticsEvent(
        "expedition_finished",
        {AnalyticsParameter("expedition_level", expeditionLevel),
         AnalyticsParameter("fossils_found", uncoveredFossilCount),
         AnalyticsParameter("fossils_available", fossilTotal), AnalyticsParameter("energy_used", spentEnergy),
         AnalyticsParameter("ads_watched", refill == EnergyRefillSource::REWARDED_AD),
         AnalyticsParameter("time_spent", timeSpent), AnalyticsParameter("reason", reason),
         AnalyticsParameter("hc_spent", hcSpent), AnalyticsParameter("radar_used", radarsUsed)});
}

} // namespace Cretavale::Expedition
