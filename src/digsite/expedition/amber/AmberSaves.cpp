/*
 * Keeps two database rows in memory, one for how amber appeared in digsites and one for which
 * poses it rewarded. Both are loaded by a factory coroutine that falls back to a default row when
 * the table is empty. Setters change the row first and then hand the whole row to the database, so
 * getters see the new value without waiting for the write. The streak rule itself lives in a plain
 * value type, so it can run on the saved row or on a copy.
 */
#include "digsite/expedition/amber/AmberSaves.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"

namespace Cretavale::AmberSystem
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;

engine::Task<std::shared_ptr<AmberAppearanceSave>>
AmberAppearanceSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    // Drops this coroutine's reference to the provider before suspending; the database pointer is
    // what has to stay alive across the read and then moves into the save.
    databaseProvider.reset();
    std::vector<AmberAppearanceDao> rows = co_await database->GetTable<AmberAppearanceDao>();
    AmberAppearanceDao row = rows.empty() ? AmberAppearanceDao{} : rows.front();
    co_return std::make_shared<AmberAppearanceSave>(std::move(database), row);
}

AmberAppearanceSave::AmberAppearanceSave(std::shared_ptr<IDatabase> database, AmberAppearanceDao row)
    : database_(std::move(database)), row_(row)
{
}

void AmberAppearanceSave::Write()
{
    database_->InsertDataAsync(row_);
}

void AmberAppearanceSave::SetGoodLuckProtectionDurationLeft(int value)
{
    // The row stores this duration under a penalty name; GetGoodLuckProtectionDurationLeft reads
    // the same field.
    row_.AmberAppearanceStreakPenaltyDurationLeft = value;
    Write();
}

void AmberAppearanceSave::UpdateAppearanceStreak(bool didAppear)
{
    // Each outcome ends the other's streak, so after an update exactly one of the two is above
    // zero: 3 appearances and then a miss leave 0 and 1.
    if (didAppear)
    {
        ++row_.AmberAppearanceStreak;
        row_.AmberNonAppearanceStreak = 0;
    }
    else
    {
        row_.AmberAppearanceStreak = 0;
        ++row_.AmberNonAppearanceStreak;
    }
    Write();
}

void AmberAppearanceSave::ResetAppearanceStreaks()
{
    row_.AmberAppearanceStreak = 0;
    row_.AmberNonAppearanceStreak = 0;
    Write();
}

void AmberAppearanceSave::SetHasAnalyzedACollectable(bool value)
{
    row_.HasAnalyzedAnAmber = value;
    Write();
}

void CosmeticRewardStreaks::RegisterRewardReceived(const std::string& cosmeticId, bool wasRepeated)
{
    // With no pose received yet the id is unset, so the first reward takes the else branch and
    // starts at 1.
    if (lastCosmeticReceivedId && *lastCosmeticReceivedId == cosmeticId)
        ++sameCosmeticReceivedStreak;
    else
    {
        lastCosmeticReceivedId = cosmeticId;
        sameCosmeticReceivedStreak = 1;
    }
    if (wasRepeated)
    {
        ++repeatedCosmeticReceivedStreak;
        newCosmeticReceivedStreak = 0;
    }
    else
    {
        ++newCosmeticReceivedStreak;
        repeatedCosmeticReceivedStreak = 0;
    }
}

engine::Task<std::shared_ptr<AmberRewardStreakSave>>
AmberRewardStreakSave::AsyncInit(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    databaseProvider.reset();
    std::vector<AmberRewardStreakDao> rows = co_await database->GetTable<AmberRewardStreakDao>();
    AmberRewardStreakDao row = rows.empty() ? AmberRewardStreakDao{} : rows.front();
    co_return std::make_shared<AmberRewardStreakSave>(std::move(database), row);
}

AmberRewardStreakSave::AmberRewardStreakSave(std::shared_ptr<IDatabase> database, AmberRewardStreakDao row)
    : database_(std::move(database)), row_(std::move(row))
{
}

CosmeticRewardStreaks AmberRewardStreakSave::Streaks() const
{
    // The values are matched by position, so they must follow the field order of
    // CosmeticRewardStreaks; swapped counters would still compile.
    return {row_.LastCosmeticReceivedId, row_.SameCosmeticReceivedStreak, row_.NewCosmeticReceivedStreak,
            row_.RepeatedCosmeticReceivedStreak};
}

void AmberRewardStreakSave::RegisterRewardReceived(const std::string& cosmeticId, bool wasRepeated)
{
    // Runs the shared rule on a copy and takes back all four fields, so saved streaks advance
    // exactly as projected ones do.
    CosmeticRewardStreaks streaks = Streaks();
    streaks.RegisterRewardReceived(cosmeticId, wasRepeated);
    row_.LastCosmeticReceivedId = streaks.lastCosmeticReceivedId;
    row_.SameCosmeticReceivedStreak = streaks.sameCosmeticReceivedStreak;
    row_.NewCosmeticReceivedStreak = streaks.newCosmeticReceivedStreak;
    row_.RepeatedCosmeticReceivedStreak = streaks.repeatedCosmeticReceivedStreak;
    database_->InsertDataAsync(row_);
}

} // namespace Cretavale::AmberSystem
