/*
 * Reports an analysed fossil to the analytics service: one event for each analysis, and a second
 * with the bones still missing when the fossil is not a repeat. Both draw on the catalogue
 * manager, which reads the inventory at the time of the call.
 */
#include "collection/catalogue/FossilAnalytics.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/time/DateTime.h"
#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Catalogue
{

using QuillGames::AnalyticsParameter;

// Does nothing without an analytics service. A null manager means the shared instance.
void FossilAnalytics::SendAnalyzedAnalyticsEvents(const Inventory::FossilData& fossil, int mcAmount, int expeditionId,
                                                  int analysisDurationSeconds, const DinossaurFossilManager* manager)
{
    auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    // Declared outside the branch so that the shared pointer keeps the manager alive until the
    // function ends.
    std::shared_ptr<DinossaurFossilManager> instance;
    if (!manager)
    {
        instance = DinossaurFossilManager::Instance();
        manager = instance.get();
    }
    const ResearchFossilStatus status = manager->GetFossilStatus(fossil);
    const bool repeated = status == ResearchFossilStatus::REPEATED_FOSSIL;
    // Ten million ticks make a second, so a difference of 600,000,000 gives 60.0.
    const double secondsSinceFound =
        static_cast<double>(engine::DateTime::Now().Ticks() - fossil.TimeFoundTicks()) / 10'000'000.0;
    const std::string bone = fossil.Fossil().value_or("");
    analytics->SendEvent("fossil_analyzed",
                         {AnalyticsParameter("dino_name", fossil.Dinosaur()), AnalyticsParameter("fossil_name", bone),
                          AnalyticsParameter("time_to_analyze", static_cast<double>(analysisDurationSeconds)),
                          AnalyticsParameter("time_to_collect", secondsSinceFound),
                          AnalyticsParameter("already_found", std::string(repeated ? "True" : "False")),
                          AnalyticsParameter("mc_source", static_cast<double>(mcAmount)),
                          AnalyticsParameter("expedition_level", static_cast<double>(expeditionId))});
    if (repeated)
        return;
    // The counts are cumulative and cover revealed fossils only. With 10 bones, 4 at POOR, 3 at
    // AVERAGE and 1 at SUPERB, the three values are 2, 6 and 9. A dinosaur the catalogue lacks
    // reports 0 for each.
    auto config = manager->FindDino(fossil.DinosaurId());
    auto missing = [&](FossilRarity rarity)
    { return static_cast<double>(config ? manager->GetMissingRarityFossilCount(*config, rarity, true) : 0); };
    analytics->SendEvent("fossil_placed", {AnalyticsParameter("dino_name", fossil.Dinosaur()),
                                           AnalyticsParameter("fossils_left_star_1", missing(FossilRarity::POOR)),
                                           AnalyticsParameter("fossils_left_star_2", missing(FossilRarity::AVERAGE)),
                                           AnalyticsParameter("fossils_left_star_3", missing(FossilRarity::SUPERB))});
}

} // namespace Cretavale::Catalogue
