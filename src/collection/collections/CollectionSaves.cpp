/*
 * Loads each save's table into memory once and serves later reads from that copy. A change goes to
 * the in-memory row first and then to the database as a whole row, through an insert whose result
 * is not looked at here. The reward save holds one row per collection id in a map, while the two
 * streak saves hold a single row each.
 */
#include "collection/collections/CollectionSaves.h"

#include "database/IDatabaseProvider.h"

namespace Cretavale::Collection
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;

engine::Task<std::shared_ptr<CollectionSave>>
CollectionSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    // Drops the provider before the wait, so the suspended coroutine keeps only the database
    // alive.
    databaseProvider.reset();
    std::vector<CollectionDAO> rows = co_await database->GetTable<CollectionDAO>();
    co_return std::make_shared<CollectionSave>(std::move(database), std::move(rows));
}

CollectionSave::CollectionSave(std::shared_ptr<IDatabase> database, std::vector<CollectionDAO> rows)
    : database_(std::move(database))
{
    for (auto& row : rows)
    {
        // The id is copied out first because the next line moves the row, and its Id with it, into
        // the map. If two rows share an id, emplace keeps the first one.
        std::string id = row.Id;
        rows_.emplace(std::move(id), std::move(row));
    }
}

bool CollectionSave::DidCollectRewards(const std::string& collectionId)
{
    // Inserts a false row in memory for an unknown id and leaves an existing row untouched, so
    // asking twice gives the same answer. Nothing is written to the database here.
    auto [it, added] = rows_.try_emplace(collectionId, CollectionDAO{collectionId, false});
    return it->second.DidCollectRewards;
}

void CollectionSave::SetCollectionRewardsAsCollected(const std::string& collectionId)
{
    // Works whether or not DidCollectRewards was asked before: a missing row is made here, then
    // flagged and written.
    auto [it, added] = rows_.try_emplace(collectionId, CollectionDAO{collectionId, false});
    it->second.DidCollectRewards = true;
    database_->InsertDataAsync(it->second);
}

engine::Task<std::shared_ptr<CollectionItemAppearanceSave>>
CollectionItemAppearanceSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    databaseProvider.reset();
    std::vector<CollectionItemAppearanceDao> rows = co_await database->GetTable<CollectionItemAppearanceDao>();
    // Only the first row counts. An empty table gives a value-initialised row, which stays in
    // memory until a setter calls Write.
    CollectionItemAppearanceDao row = rows.empty() ? CollectionItemAppearanceDao{} : rows.front();
    co_return std::make_shared<CollectionItemAppearanceSave>(std::move(database), row);
}

CollectionItemAppearanceSave::CollectionItemAppearanceSave(std::shared_ptr<IDatabase> database,
                                                           CollectionItemAppearanceDao row)
    : database_(std::move(database)), row_(row)
{
}

void CollectionItemAppearanceSave::Write()
{
    database_->InsertDataAsync(row_);
}

void CollectionItemAppearanceSave::SetGoodLuckProtectionDurationLeft(int value)
{
    row_.AppearanceStreakPenaltyDurationLeft = value;
    Write();
}

// Each call ends one streak and extends the other, so at most one of them is above zero
// afterwards. For example, 2 appearances and 0 misses followed by a miss become 0 and 1.
void CollectionItemAppearanceSave::UpdateAppearanceStreak(bool didAppear)
{
    if (didAppear)
    {
        ++row_.AppearanceStreak;
        row_.NonAppearanceStreak = 0;
    }
    else
    {
        row_.AppearanceStreak = 0;
        ++row_.NonAppearanceStreak;
    }
    Write();
}

void CollectionItemAppearanceSave::ResetAppearanceStreaks()
{
    // Only the two streaks are cleared; the protection duration and the analyzed flag in the same
    // row keep their values.
    row_.AppearanceStreak = 0;
    row_.NonAppearanceStreak = 0;
    Write();
}

void CollectionItemAppearanceSave::SetHasAnalyzedACollectable(bool value)
{
    row_.HasAnalyzedACollectionItem = value;
    Write();
}

engine::Task<std::shared_ptr<CollectionItemLootSave>>
CollectionItemLootSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    databaseProvider.reset();
    std::vector<CollectionItemLootDao> rows = co_await database->GetTable<CollectionItemLootDao>();
    CollectionItemLootDao row = rows.empty() ? CollectionItemLootDao{} : rows.front();
    co_return std::make_shared<CollectionItemLootSave>(std::move(database), row);
}

CollectionItemLootSave::CollectionItemLootSave(std::shared_ptr<IDatabase> database, CollectionItemLootDao row)
    : database_(std::move(database)), row_(row)
{
}

void CollectionItemLootSave::Write()
{
    database_->InsertDataAsync(row_);
}

// With streaks of 0 new and 3 repeated, a new pick leaves 1 and 0, and a repeated pick leaves 0
// and 4. Both counters go out in one write.
void CollectionItemLootSave::SetStreaksOnObjectUncover(bool isNew)
{
    if (isNew)
    {
        ++row_.NewObjectStreak;
        row_.RepeatedObjectStreak = 0;
    }
    else
    {
        row_.NewObjectStreak = 0;
        ++row_.RepeatedObjectStreak;
    }
    Write();
}

void CollectionItemLootSave::ResetStreakData()
{
    row_.NewObjectStreak = 0;
    row_.RepeatedObjectStreak = 0;
    Write();
}

} // namespace Cretavale::Collection
