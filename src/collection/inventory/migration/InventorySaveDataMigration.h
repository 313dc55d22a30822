#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Inventory
{

// The rows as the tables held them in version 1.20: analysis timing on each find, no box.
struct OldCollectableDao
{
    int32_t UniqueCollectableId = 0;
    int32_t AnalysisDurationInSeconds = 0;
    int64_t StartAnalysisTimeTicks = 0;
    int64_t TimeFoundTicks = 0;
    CollectableAnalysisState AnalysisState = CollectableAnalysisState::WAITING;
    int32_t OriginalExpeditionId = 0;

protected:
    template <class T> static QuillGames::Database::TableMapping<T> CommonColumns(std::string table)
    {
        return QuillGames::Database::TableMapping<T>(std::move(table))
            .template PrimaryKey<int32_t>("UniqueCollectableId", &T::UniqueCollectableId)
            .template Column<int32_t>("AnalysisDurationInSeconds", &T::AnalysisDurationInSeconds)
            .template Column<int64_t>("StartAnalysisTimeTicks", &T::StartAnalysisTimeTicks)
            .template Column<int64_t>("TimeFoundTicks", &T::TimeFoundTicks)
            .template Column<CollectableAnalysisState>("AnalysisState", &T::AnalysisState)
            .template Column<int32_t>("OriginalExpeditionId", &T::OriginalExpeditionId);
    }
};

struct OldCollectedFossilsDao : OldCollectableDao
{
    std::string Dinosaur;
    int32_t DinosaurId = 0;
    std::string NameLocaleKey;
    std::optional<std::string> Fossil;
    FossilRarity Rarity = FossilRarity::POOR;

    static const QuillGames::Database::TableMapping<OldCollectedFossilsDao>& Mapping()
    {
        static const auto mapping = CommonColumns<OldCollectedFossilsDao>("CollectedFossilsDao")
                                        .Column("Dinosaur", &OldCollectedFossilsDao::Dinosaur)
                                        .Column("DinosaurId", &OldCollectedFossilsDao::DinosaurId)
                                        .Column("NameLocaleKey", &OldCollectedFossilsDao::NameLocaleKey)
                                        .Column("Fossil", &OldCollectedFossilsDao::Fossil)
                                        .Column("Rarity", &OldCollectedFossilsDao::Rarity);
        return mapping;
    }
};

struct OldCollectedAmbersDao : OldCollectableDao
{
    int32_t DinosaurId = 0;

    static const QuillGames::Database::TableMapping<OldCollectedAmbersDao>& Mapping()
    {
        static const auto mapping = CommonColumns<OldCollectedAmbersDao>("CollectedAmbersDao")
                                        .Column("DinosaurId", &OldCollectedAmbersDao::DinosaurId);
        return mapping;
    }
};

// Version "1.20": the older inventory file "Inventory.data" into the tables, in the layout of that version
// (the lab-box migration of 1.22 later turns the timing columns into boxes). The file stays where it is.
//
// No file: nothing. A damaged or foreign file counts as no file, with one warning. An entry that cannot be
// migrated (a dinosaur the catalogue does not know, a rarity that is none of the three) is skipped with a
// warning; the others go on. Ambers and fossils each take ids 1, 2, 3 ... in file order.
class InventorySaveDataMigration
{
public:
    static constexpr const char* Version = "1.20";

    // Which dinosaur id a balance name has; nothing when the catalogue has none.
    using DinosaurIdOf = std::function<std::optional<int32_t>(const std::string& name)>;
    // Which catalogue ids exist.
    using KnownDinosaur = std::function<bool(int32_t id)>;

    // The migration as the game runs it: the catalogue is loaded for the names and released again.
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
    // The same with the catalogue given.
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider, DinosaurIdOf idOf,
                                          KnownDinosaur known);
};

} // namespace Cretavale::Inventory
