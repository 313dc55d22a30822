#pragma once

#include "collection/collections/CollectableAppearanceController.h"
#include "collection/collections/CollectionDaos.h"
#include "database/IDatabase.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

// The three small saves of the collections. Each reads its table once and keeps it in memory; every change is
// written at once and not awaited, and a read right after sees the new value.
namespace Cretavale::Collection
{

// Which completion rewards were taken. Registered under its own type by the start.
class CollectionSave
{
public:
    static engine::Task<std::shared_ptr<CollectionSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    CollectionSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<CollectionDAO> rows);

    // False for a collection without a row (an unsaved one is made for it).
    bool DidCollectRewards(const std::string& collectionId);
    void SetCollectionRewardsAsCollected(const std::string& collectionId);

private:
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::map<std::string, CollectionDAO> rows_;
};

// The streaks of collection-item appearances. An empty table reads as all zero; its row is written only at
// its first change.
class CollectionItemAppearanceSave final : public Digsite::Collectables::ICollectableAppearanceSave
{
public:
    static engine::Task<std::shared_ptr<CollectionItemAppearanceSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    CollectionItemAppearanceSave(std::shared_ptr<QuillGames::Database::IDatabase> database,
                                 CollectionItemAppearanceDao row);

    int GetAppearanceStreak() const override { return row_.AppearanceStreak; }
    int GetNonAppearanceStreak() const override { return row_.NonAppearanceStreak; }
    int GetGoodLuckProtectionDurationLeft() const override { return row_.AppearanceStreakPenaltyDurationLeft; }
    void SetGoodLuckProtectionDurationLeft(int value) override;
    void UpdateAppearanceStreak(bool didAppear) override;
    void ResetAppearanceStreaks() override;
    bool GetHasAnalyzedACollectable() const override { return row_.HasAnalyzedACollectionItem; }
    void SetHasAnalyzedACollectable(bool value) override;

    const CollectionItemAppearanceDao& Row() const { return row_; }

private:
    void Write();

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    CollectionItemAppearanceDao row_;
};

// The streaks of new and repeated picks.
class CollectionItemLootSave
{
public:
    static engine::Task<std::shared_ptr<CollectionItemLootSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    CollectionItemLootSave(std::shared_ptr<QuillGames::Database::IDatabase> database, CollectionItemLootDao row);

    int GetNewObjectStreak() const { return row_.NewObjectStreak; }
    int GetRepeatedObjectStreak() const { return row_.RepeatedObjectStreak; }
    // A new pick adds 1 to the new-object streak and ends the repeated one; a repeated pick the other way.
    void SetStreaksOnObjectUncover(bool isNew);
    void ResetStreakData();

private:
    void Write();

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    CollectionItemLootDao row_;
};

} // namespace Cretavale::Collection
