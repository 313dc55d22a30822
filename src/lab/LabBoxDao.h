#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "database/TableMapping.h"

#include <cstdint>

namespace Cretavale::Lab
{

using Inventory::CollectableAnalysisState;

// One box still in the lab, table "LabBoxDao". A revealed box is deleted, so stored rows hold WAITING,
// IN_ANALYSIS or FINISHED_ANALYSIS; the finds themselves stay in the inventory, each carrying the box's id.
struct LabBoxDao
{
    int32_t Id = 0;
    // The whole analysis time; the instant finish sets it to 0 and a hurry shortens it.
    int32_t AnalysisDurationInSeconds = 0;
    // The device's local wall-clock time the analysis started, in ticks of 100 ns since 0001-01-01; 0 while waiting.
    int64_t StartAnalysisTimeTicks = 0;
    CollectableAnalysisState AnalysisState = CollectableAnalysisState::WAITING;
    // The digsite whose visit produced the box.
    int32_t OriginalExpeditionId = 0;

    bool operator==(const LabBoxDao&) const = default;

    static const QuillGames::Database::TableMapping<LabBoxDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<LabBoxDao>("LabBoxDao")
                                        .PrimaryKey("Id", &LabBoxDao::Id)
                                        .Column("AnalysisDurationInSeconds", &LabBoxDao::AnalysisDurationInSeconds)
                                        .Column("StartAnalysisTimeTicks", &LabBoxDao::StartAnalysisTimeTicks)
                                        .Column("AnalysisState", &LabBoxDao::AnalysisState)
                                        .Column("OriginalExpeditionId", &LabBoxDao::OriginalExpeditionId);
        return mapping;
    }
};

} // namespace Cretavale::Lab
