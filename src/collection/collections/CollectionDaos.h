/*
 * Defines the database rows that keep the collections' progress: rewards taken, appearance streaks
 * and loot streaks. Each struct pairs its fields with column names in a Mapping() that is built on
 * the first call and then shared. The field defaults describe a player without progress, so a
 * freshly made row needs no further set-up.
 */
#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

namespace Cretavale::Collection
{

// Whether a collection's completion reward was taken.
struct CollectionDAO
{
    std::string Id; // collection id
    bool DidCollectRewards = false;

    // The table and column names are strings of their own, so renaming a field leaves the stored
    // name as it is, and a new field is not stored until it gets a Column here.
    static const QuillGames::Database::TableMapping<CollectionDAO>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<CollectionDAO>("CollectionDAO")
                                        .PrimaryKey("Id", &CollectionDAO::Id)
                                        .Column("DidCollectRewards", &CollectionDAO::DidCollectRewards);
        return mapping;
    }
};

// The luck protection of collection items; one row, Id 0.
struct CollectionItemAppearanceDao
{
    int32_t Id = 0;
    int32_t AppearanceStreak = 0;
    int32_t NonAppearanceStreak = 0;
    // Counted in digsites. CollectableAppearanceController sees a penalty only above 0, so -1
    // means the same as 0.
    int32_t AppearanceStreakPenaltyDurationLeft = 0;
    bool HasAnalyzedACollectionItem = false;

    static const QuillGames::Database::TableMapping<CollectionItemAppearanceDao>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<CollectionItemAppearanceDao>("CollectionItemAppearanceDao")
                .PrimaryKey("Id", &CollectionItemAppearanceDao::Id)
                .Column("AppearanceStreak", &CollectionItemAppearanceDao::AppearanceStreak)
                .Column("NonAppearanceStreak", &CollectionItemAppearanceDao::NonAppearanceStreak)
                .Column("AppearanceStreakPenaltyDurationLeft",
                        &CollectionItemAppearanceDao::AppearanceStreakPenaltyDurationLeft)
                .Column("HasAnalyzedACollectionItem", &CollectionItemAppearanceDao::HasAnalyzedACollectionItem);
        return mapping;
    }
};

// The new and repeated item streaks of the loot picker; one row, Id 0.
struct CollectionItemLootDao
{
    int32_t Id = 0;
    // Compared with NewObjectAppearanceStreakLimit; once it gets there, the picker prefers an
    // owned item.
    int32_t NewObjectStreak = 0;
    // The counterpart for owned items: at its limit the picker prefers an item the player does not
    // have yet.
    int32_t RepeatedObjectStreak = 0;

    static const QuillGames::Database::TableMapping<CollectionItemLootDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<CollectionItemLootDao>("CollectionItemLootDao")
                                        .PrimaryKey("Id", &CollectionItemLootDao::Id)
                                        .Column("NewObjectStreak", &CollectionItemLootDao::NewObjectStreak)
                                        .Column("RepeatedObjectStreak", &CollectionItemLootDao::RepeatedObjectStreak);
        return mapping;
    }
};

} // namespace Cretavale::Collection
