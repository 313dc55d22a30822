#pragma once

#include "collection/collections/CollectableAppearanceController.h"
#include "digsite/expedition/amber/AmberDaos.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

// The two one-row saves of amber. Each reads its table once, keeps the row in memory and writes the whole row
// after every change (insert or replace, not awaited).
namespace Cretavale::AmberSystem
{

// The appearance streaks of amber between digsites, and whether an amber was ever analysed.
class AmberAppearanceSave final : public Digsite::Collectables::ICollectableAppearanceSave
{
public:
    // The table's first row, or a fresh all-zero one; a failed read fails the task.
    static engine::Task<std::shared_ptr<AmberAppearanceSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    AmberAppearanceSave(std::shared_ptr<QuillGames::Database::IDatabase> database, AmberAppearanceDao row);

    int GetAppearanceStreak() const override { return row_.AmberAppearanceStreak; }
    int GetNonAppearanceStreak() const override { return row_.AmberNonAppearanceStreak; }
    int GetGoodLuckProtectionDurationLeft() const override { return row_.AmberAppearanceStreakPenaltyDurationLeft; }
    void SetGoodLuckProtectionDurationLeft(int value) override;
    void UpdateAppearanceStreak(bool didAppear) override;
    void ResetAppearanceStreaks() override;
    bool GetHasAnalyzedACollectable() const override { return row_.HasAnalyzedAnAmber; }
    void SetHasAnalyzedACollectable(bool value) override;
    const AmberAppearanceDao& Row() const { return row_; }

private:
    void Write();
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    AmberAppearanceDao row_;
};

// The streaks the pose choice steers by, as values (the save's row, or a projection of it).
struct CosmeticRewardStreaks
{
    std::optional<std::string> lastCosmeticReceivedId;
    int32_t sameCosmeticReceivedStreak = 0;
    int32_t newCosmeticReceivedStreak = 0;
    int32_t repeatedCosmeticReceivedStreak = 0;

    // The same id again lengthens the same-pose streak, another starts it at 1; a repeated pose lengthens the
    // repeated streak and ends the new one, a new pose the other way round.
    void RegisterRewardReceived(const std::string& cosmeticId, bool wasRepeated);
};

class AmberRewardStreakSave
{
public:
    static engine::Task<std::shared_ptr<AmberRewardStreakSave>>
    AsyncInit(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    AmberRewardStreakSave(std::shared_ptr<QuillGames::Database::IDatabase> database, AmberRewardStreakDao row);

    std::optional<std::string> GetLastCosmeticRewardId() const { return row_.LastCosmeticReceivedId; }
    int GetSameCosmeticReceivedStreak() const { return row_.SameCosmeticReceivedStreak; }
    int GetNewCosmeticReceivedStreak() const { return row_.NewCosmeticReceivedStreak; }
    int GetRepeatedCosmeticReceivedStreak() const { return row_.RepeatedCosmeticReceivedStreak; }
    CosmeticRewardStreaks Streaks() const;
    void RegisterRewardReceived(const std::string& cosmeticId, bool wasRepeated);
    const AmberRewardStreakDao& Row() const { return row_; }

private:
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    AmberRewardStreakDao row_;
};

} // namespace Cretavale::AmberSystem
