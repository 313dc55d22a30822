/*
 * Applies the experience rules on top of two sources: the saved record, which holds level and XP,
 * and the level table, which holds thresholds and rewards. Initialize fetches the table and brings
 * the record within it. AddXp compares the new total with the current threshold, runs LevelUp when
 * it is reached, then stores the remaining XP. LevelUp passes the new level on to credits,
 * preference flags, the progression track and analytics. The private helpers that read
 * levelInfoService do so unchecked and need Initialize to have run, while IsOnMaxLevel and
 * GetLevelupRewards can look the table up themselves.
 */
#include "progression/levels/ExperienceManager.h"

#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "progression/levels/LevelFeatures.h"
#include "progression/levels/LevelInfosService.h"
#include "ql-manager/QLManager.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Cretavale::ProgressionTrack
{

namespace
{
constexpr const char* Channel = "levels";

ExperienceSaveData& Record()
{
    return SaveManager::experienceSaveData;
}
} // namespace

void ExperienceManager::Init()
{
    if (!isInitialized)
        Initialize();
}

void ExperienceManager::Initialize()
{
    levelInfoService = ServiceLocator::GameServices::GetService<LevelInfosService>();
    if (!levelInfoService)
        throw std::logic_error("the experience needs the level table (LevelInfosService), which is not registered");

    ExperienceSaveData& record = Record();
    // A table shortened since the level was reached has neither the amounts nor the rewards of the next level.
    const int maxLevel = levelInfoService->GetMaxLevel();
    if (record.currentLevelIndex < 0 || record.currentLevelIndex >= maxLevel)
    {
        // The index is 0-based, so a table of 30 levels allows 0 to 29: a stored 34 becomes 29,
        // which is level 30. The bounds are valid because a level table holds at least one level.
        int held = std::clamp(record.currentLevelIndex, 0, maxLevel - 1);
        engine::Log::Warning("[ExperienceManager] The stored level " + std::to_string(record.currentLevelIndex + 1) +
                                 " is outside the level table (1 to " + std::to_string(maxLevel) + "); level " +
                                 std::to_string(held + 1) + " is kept",
                             Channel);
        record.currentLevelIndex = held;
        record.Save();
    }
    if (record.currentXP < 0)
    {
        engine::Log::Warning("[ExperienceManager] The stored XP " + std::to_string(record.currentXP) +
                                 " is negative; 0 is kept",
                             Channel);
        record.SetCurrentXp(0);
    }
    // Read after the level is corrected, because the threshold must belong to the level that is
    // kept.
    const int threshold = levelInfoService->GetTotalXpForNextLevel(GetCurrentLevel());
    // XP equal to the threshold stays, and below the maximum level the next accepted AddXp turns
    // it into a level. Anything above is cut and the fraction dropped: with a threshold of 155, a
    // stored 400 becomes 139.
    if (record.currentXP > threshold)
        record.SetCurrentXp(static_cast<int32_t>(threshold * 0.9));
    // Set last, so that a throw above leaves the manager uninitialized and a later Init tries
    // again.
    isInitialized = true;
}

int ExperienceManager::GetCurrentLevel() const
{
    return Record().GetCurrentLevel();
}

int ExperienceManager::GetCurrentXp() const
{
    return Record().GetCurrentXp();
}

bool ExperienceManager::IsOnMaxLevel() const
{
    // The fallback gives an answer before Initialize too. Without a table the result is false,
    // which lets AddXp go on to its own check and log the loss.
    auto table = levelInfoService ? levelInfoService : ServiceLocator::GameServices::GetService<LevelInfosService>();
    return table && GetCurrentLevel() >= table->GetMaxLevel();
}

void ExperienceManager::AddXp(int xp)
{
    if (xp <= 0 || IsOnMaxLevel())
        return;
    if (!isInitialized)
    {
        // Initialize would throw without the table; checking first turns that into a logged loss
        // of this XP.
        if (!ServiceLocator::GameServices::GetService<LevelInfosService>())
        {
            engine::Log::Error("[ExperienceManager] " + std::to_string(xp) +
                                   " XP cannot be added before the level table is registered",
                               Channel);
            return;
        }
        Initialize();
    }

    const int threshold = levelInfoService->GetTotalXpForNextLevel(GetCurrentLevel());
    // Summed in 64 bits, because two large int values could overflow.
    int64_t total = static_cast<int64_t>(xp) + Record().currentXP;
    lastXpGained = xp;
    bool leveledUp = false;
    // With 80 XP held, a threshold of 100 and 50 added, the total of 130 raises the level and
    // leaves 30. A surplus that still covers the next threshold waits for the next call. LevelUp
    // runs before the XP is stored, so code it calls reads the new level with the old XP.
    if (total >= threshold)
    {
        Record().AddLevel();
        LevelUp(GetCurrentLevel());
        total -= threshold;
        leveledUp = true;
    }
    // The cap matters when the held XP was already above the threshold: 500 held, a threshold of
    // 100 and the largest int added leave 400 more than the record can hold.
    Record().SetCurrentXp(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));

    // By now the record holds both the new level and the remaining XP, so subscribers read final
    // values.
    if (leveledUp)
        OnLevelUp.Invoke();
    OnXpChanged.Invoke();
}

// Expects the record to stand at `level` already, since SendLevelUpAnalytics reads the current
// level again. A missing credits service costs only the amounts; the steps after it still run.
void ExperienceManager::LevelUp(int level)
{
    if (auto credits = ServiceLocator::GameServices::GetService<CreditsService>())
    {
        credits->AddCredits(CreditsNames::SC, levelInfoService->GetSCLevelReward(level), CreditsPlacements::LVL_UP);
        credits->AddCredits(CreditsNames::HC, levelInfoService->GetHCLevelReward(level), CreditsPlacements::LVL_UP);
        credits->AddCredits(CreditsNames::SCIENTISTS, levelInfoService->GetScientistsLevelReward(level),
                            CreditsPlacements::LVL_UP);
    }
    else
    {
        engine::Log::Error("[ExperienceManager] No credits service: the amounts of level " + std::to_string(level) +
                               " are not given",
                           Channel);
    }
    SetAlertFlags(level);
    OnProgressionTrackRequested.Invoke(true, ProgressionTrackDelayMs);
    SendLevelUpAnalytics(level);
    LevelupRewards rewards = GetLevelupRewards(level);
    SetLevelUpUserProperties(level, rewards);
    SetNoveltyFlags(rewards);
}

void ExperienceManager::SetAlertFlags(int level) const
{
    for (const LevelReward& reward : levelInfoService->GetLevelRewards(level))
    {
        if (reward.Type == LevelUpRewardType::Digsite)
            engine::PlayerPrefs::SetInt(NewDigsiteAlert, 1);
        else if (reward.Type == LevelUpRewardType::Feature && reward.Id == FeatureIds::DnaResearch)
            engine::PlayerPrefs::SetInt(DnaResearchAlert, 1);
        else if (reward.Type == LevelUpRewardType::Feature && reward.Id == FeatureIds::Quests)
            engine::PlayerPrefs::SetInt(QuestsAlert, 1);
    }
}

void ExperienceManager::SendLevelUpAnalytics(int level) const
{
    // Level 1 passes, and its amounts are then asked for level 0, which the table answers with 0.
    if (level < 1 || level > levelInfoService->GetMaxLevel())
        return;
    auto analytics = QLManager::analytics();
    if (!analytics)
        return;
    // The amounts are those of the level just left: the event's history counts them so.
    analytics->SendEvent("level_up", {{"level_after", level},
                                      {"hc_source", levelInfoService->GetHCLevelReward(level - 1)},
                                      {"sc_source", levelInfoService->GetSCLevelReward(level - 1)},
                                      {"last_expedition_unlocked", GetLastUnlockedDigsite(GetCurrentLevel())}});
    // These two events follow the level number alone, not the digsites the table opens there.
    if (level == 2)
        analytics->SendEvent("second_exp_unlocked", {});
    else if (level == 3)
        analytics->SendEvent("third_exp_unlocked", {});
}

void ExperienceManager::SetLevelUpUserProperties(int level, const LevelupRewards& rewards) const
{
    auto analytics = QLManager::analytics();
    if (!analytics)
        return;
    analytics->SetUserProperty("current_XPLevel", std::to_string(level));
    // Expeditions come in digsite order, so the highest index is sent last. A level that opens
    // none does not send the property.
    for (const UnlockedExpedition& expedition : rewards.expeditions)
        analytics->SetUserProperty("last_expedition_unlocked", std::to_string(expedition.expeditionId));
}

void ExperienceManager::SetNoveltyFlags(const LevelupRewards& rewards) const
{
    if (!rewards.expeditions.empty())
        engine::PlayerPrefs::SetInt(ExpeditionCardUnlockAnimation, 1);
    if (!rewards.decorItems.empty())
        engine::PlayerPrefs::SetInt(DecorationButtonNotification, 1);
}

// With unlock levels 1, 2, 5 and 3, level 3 gives index 1: the third digsite ends the search
// before the fourth is seen. The result is also 0 when the first digsite is locked or there are
// none.
int ExperienceManager::GetLastUnlockedDigsite(int level) const
{
    const int count = static_cast<int>(GameBalanceManager::Digsites().size());
    int last = 0;
    for (int digsite = 0; digsite < count; ++digsite)
    {
        if (levelInfoService->GetDigsiteUnlockLevel(digsite) > level)
            break;
        last = digsite;
    }
    return last;
}

// Pass a level of the table: one above the maximum equals NeverUnlocks() and would match the
// digsites and rooms the table lacks.
LevelupRewards ExperienceManager::GetLevelupRewards(int newLevel) const
{
    LevelupRewards rewards;
    auto table = levelInfoService ? levelInfoService : ServiceLocator::GameServices::GetService<LevelInfosService>();
    if (!table)
        return rewards;
    rewards.scAmount = table->GetSCLevelReward(newLevel);
    rewards.hcAmount = table->GetHCLevelReward(newLevel);
    rewards.scientistsAmount = table->GetScientistsLevelReward(newLevel);

    const int digsites = static_cast<int>(GameBalanceManager::Digsites().size());
    for (int digsite = 0; digsite < digsites; ++digsite)
    {
        if (table->GetDigsiteUnlockLevel(digsite) != newLevel)
            continue;
        std::string name = digsite < static_cast<int>(ContentNames::Digsites.size())
                               ? std::string(ContentNames::Digsites[digsite].key)
                               : std::string();
        rewards.expeditions.push_back({digsite, std::move(name)});
    }
    // Decorations the table does not list answer level 1, so they appear in the rewards of level 1
    // and of no other.
    for (const DecorationBalanceData& decoration : GameBalanceManager::DecorationsBalance())
        if (table->GetDecorationUnlockLevel(decoration.id) == newLevel)
            rewards.decorItems.push_back(decoration.id);
    for (int room = 0; room < static_cast<int>(ContentNames::Rooms.size()); ++room)
        rewards.hasRoomExpansion |= table->GetMuseumRoomUnlockLevel(room) == newLevel;
    return rewards;
}

} // namespace Cretavale::ProgressionTrack
