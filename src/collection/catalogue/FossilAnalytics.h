#pragma once

#include "collection/inventory/CollectableData.h"

namespace Cretavale::Catalogue
{

class DinossaurFossilManager;

// The analytics events of an analysed fossil, sent by the reveal.
class FossilAnalytics
{
public:
    // "fossil_analyzed" with "dino_name", "fossil_name", "time_to_analyze" (the box's analysis time, which the
    // lab box knows), "time_to_collect" (seconds since the find), "already_found", "mc_source",
    // "expedition_level"; then, unless the fossil repeats an owned one, "fossil_placed" with the bones still
    // missing at one, two and three stars among the revealed fossils.
    static void SendAnalyzedAnalyticsEvents(const Inventory::FossilData& fossil, int mcAmount, int expeditionId,
                                            int analysisDurationSeconds,
                                            const DinossaurFossilManager* manager = nullptr);
};

} // namespace Cretavale::Catalogue
