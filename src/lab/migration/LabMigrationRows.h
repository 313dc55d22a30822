/*
 * Maps three tables of finds and one of purchases to plain structs for the lab migrations. Each
 * struct's static Mapping lists its columns; the finds share seven of them through CommonColumns
 * and add their own. The box migration reads whole rows, sets BoxId and inserts the same rows
 * again, so a column has to stand in both the struct and its mapping to be carried through. The
 * table names are strings of their own and differ from the names of the find structs.
 */
#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "database/TableMapping.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cretavale::Lab
{

using Inventory::CollectableAnalysisState;
using Inventory::FossilRarity;

// The inventory's rows as the lab-box migration of version 1.22 reads them: the analysis timing still on each
// find, and the box column it fills.
struct BoxedCollectableDao
{
    int32_t UniqueCollectableId = 0;
    int32_t AnalysisDurationInSeconds = 0;
    int64_t StartAnalysisTimeTicks = 0;
    // Only carried through; the box made from the find does not copy it.
    int64_t TimeFoundTicks = 0;
    CollectableAnalysisState AnalysisState = CollectableAnalysisState::WAITING;
    int32_t OriginalExpeditionId = 0;
    // 0 cannot clash with a box made by the migration, whose ids start at 1.
    int32_t BoxId = 0;

protected:
    // The value types are spelt out because, for a derived T, an expression such as &T::BoxId is a
    // pointer to a member of the base, not of T.
    template <class T> static QuillGames::Database::TableMapping<T> CommonColumns(std::string table)
    {
        return QuillGames::Database::TableMapping<T>(std::move(table))
            .template PrimaryKey<int32_t>("UniqueCollectableId", &T::UniqueCollectableId)
            .template Column<int32_t>("AnalysisDurationInSeconds", &T::AnalysisDurationInSeconds)
            .template Column<int64_t>("StartAnalysisTimeTicks", &T::StartAnalysisTimeTicks)
            .template Column<int64_t>("TimeFoundTicks", &T::TimeFoundTicks)
            .template Column<CollectableAnalysisState>("AnalysisState", &T::AnalysisState)
            .template Column<int32_t>("OriginalExpeditionId", &T::OriginalExpeditionId)
            .template Column<int32_t>("BoxId", &T::BoxId);
    }
};

struct BoxedFossilsDao : BoxedCollectableDao
{
    std::string Dinosaur;
    int32_t DinosaurId = 0;
    std::string NameLocaleKey;
    // Optional, so a missing text stays distinct from an empty one.
    std::optional<std::string> Fossil;
    FossilRarity Rarity = FossilRarity::POOR;

    static const QuillGames::Database::TableMapping<BoxedFossilsDao>& Mapping()
    {
        // Built on the first call and kept, so callers can hold the returned reference; the common
        // columns come first, then the fossil's own.
        static const auto mapping = CommonColumns<BoxedFossilsDao>("CollectedFossilsDao")
                                        .Column("Dinosaur", &BoxedFossilsDao::Dinosaur)
                                        .Column("DinosaurId", &BoxedFossilsDao::DinosaurId)
                                        .Column("NameLocaleKey", &BoxedFossilsDao::NameLocaleKey)
                                        .Column("Fossil", &BoxedFossilsDao::Fossil)
                                        .Column("Rarity", &BoxedFossilsDao::Rarity);
        return mapping;
    }
};

struct BoxedAmbersDao : BoxedCollectableDao
{
    int32_t DinosaurId = 0;

    static const QuillGames::Database::TableMapping<BoxedAmbersDao>& Mapping()
    {
        static const auto mapping =
            CommonColumns<BoxedAmbersDao>("CollectedAmbersDao").Column("DinosaurId", &BoxedAmbersDao::DinosaurId);
        return mapping;
    }
};

struct BoxedCollectionItemsDao : BoxedCollectableDao
{
    std::string ItemId;
    std::string CollectionId;
    bool WasViewed = false;

    static const QuillGames::Database::TableMapping<BoxedCollectionItemsDao>& Mapping()
    {
        static const auto mapping = CommonColumns<BoxedCollectionItemsDao>("CollectedCollectionItemsDao")
                                        .Column("ItemId", &BoxedCollectionItemsDao::ItemId)
                                        .Column("CollectionId", &BoxedCollectionItemsDao::CollectionId)
                                        .Column("WasViewed", &BoxedCollectionItemsDao::WasViewed);
        return mapping;
    }
};

// The older table of extra scientists bought, read only by the migration of version 1.15.
struct LabScientistsPurchaseDao
{
    // Just the key: the migration takes AmountPurchased from the first row it gets and does not
    // look at the Id.
    int32_t Id = 0;
    int32_t AmountPurchased = 0;

    static const QuillGames::Database::TableMapping<LabScientistsPurchaseDao>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<LabScientistsPurchaseDao>("LabScientistsPurchaseDao")
                .PrimaryKey("Id", &LabScientistsPurchaseDao::Id)
                .Column("AmountPurchased", &LabScientistsPurchaseDao::AmountPurchased);
        return mapping;
    }
};

} // namespace Cretavale::Lab
