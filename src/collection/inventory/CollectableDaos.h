#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "database/TableMapping.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cretavale::Inventory
{

// The columns every find has. Never stored on its own: each kind has its own table and id space.
struct CollectableDao
{
    int32_t UniqueCollectableId = 0;
    // Local wall-clock time the find was uncovered, in ticks of 100 ns since 0001-01-01.
    int64_t TimeFoundTicks = 0;
    CollectableAnalysisState AnalysisState = CollectableAnalysisState::WAITING;
    int32_t BoxId = 0;

    bool operator==(const CollectableDao&) const = default;

protected:
    template <class T> static QuillGames::Database::TableMapping<T> CommonColumns(std::string table)
    {
        return QuillGames::Database::TableMapping<T>(std::move(table))
            .template PrimaryKey<int32_t>("UniqueCollectableId", &T::UniqueCollectableId)
            .template Column<int64_t>("TimeFoundTicks", &T::TimeFoundTicks)
            .template Column<CollectableAnalysisState>("AnalysisState", &T::AnalysisState)
            .template Column<int32_t>("BoxId", &T::BoxId);
    }
};

struct CollectedFossilsDao : CollectableDao
{
    std::string Dinosaur;      // the dinosaur's balance name
    int32_t DinosaurId = 0;    // its catalogue id
    std::string NameLocaleKey; // locale key of its display name
    // The bone; the name of the bone's mesh in the skeleton model. Null only in damaged or migrated data.
    std::optional<std::string> Fossil;
    FossilRarity Rarity = FossilRarity::POOR;

    bool operator==(const CollectedFossilsDao&) const = default;

    static const QuillGames::Database::TableMapping<CollectedFossilsDao>& Mapping()
    {
        static const auto mapping = CommonColumns<CollectedFossilsDao>("CollectedFossilsDao")
                                        .Column("Dinosaur", &CollectedFossilsDao::Dinosaur)
                                        .Column("DinosaurId", &CollectedFossilsDao::DinosaurId)
                                        .Column("NameLocaleKey", &CollectedFossilsDao::NameLocaleKey)
                                        .Column("Fossil", &CollectedFossilsDao::Fossil)
                                        .Column("Rarity", &CollectedFossilsDao::Rarity);
        return mapping;
    }
};

struct CollectedAmbersDao : CollectableDao
{
    int32_t DinosaurId = 0; // the dinosaur whose rewards the amber carries

    bool operator==(const CollectedAmbersDao&) const = default;

    static const QuillGames::Database::TableMapping<CollectedAmbersDao>& Mapping()
    {
        static const auto mapping = CommonColumns<CollectedAmbersDao>("CollectedAmbersDao")
                                        .Column("DinosaurId", &CollectedAmbersDao::DinosaurId);
        return mapping;
    }
};

struct CollectedCollectionItemsDao : CollectableDao
{
    std::string ItemId;
    std::string CollectionId;
    bool WasViewed = false; // the player has looked at the item's card

    bool operator==(const CollectedCollectionItemsDao&) const = default;

    static const QuillGames::Database::TableMapping<CollectedCollectionItemsDao>& Mapping()
    {
        static const auto mapping = CommonColumns<CollectedCollectionItemsDao>("CollectedCollectionItemsDao")
                                        .Column("ItemId", &CollectedCollectionItemsDao::ItemId)
                                        .Column("CollectionId", &CollectedCollectionItemsDao::CollectionId)
                                        .Column("WasViewed", &CollectedCollectionItemsDao::WasViewed);
        return mapping;
    }
};

// One row per dinosaur of which at least one box of fossils has been revealed.
struct UnlockedDinosaursDao
{
    int32_t DinosaurId = 0;

    bool operator==(const UnlockedDinosaursDao&) const = default;

    static const QuillGames::Database::TableMapping<UnlockedDinosaursDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<UnlockedDinosaursDao>("UnlockedDinosaursDao")
                                        .PrimaryKey("DinosaurId", &UnlockedDinosaursDao::DinosaurId);
        return mapping;
    }
};

} // namespace Cretavale::Inventory
