#pragma once

#include "engine/core/Event.h"
#include "framework/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale
{
class CreditsService;
}

namespace Cretavale::ProgressionTrack
{

class LevelInfosService;

// A digsite whose expedition opens at a level.
struct UnlockedExpedition
{
    int32_t expeditionId = 0;   // the digsite's index in the balance data
    std::string expeditionName; // its content key
    bool operator==(const UnlockedExpedition&) const = default;
};

// What reaching a level unlocks, built on demand.
struct LevelupRewards
{
    int32_t hcAmount = 0;
    int32_t scAmount = 0;
    int32_t mcAmount = 0;
    int32_t scientistsAmount = 0;
    std::vector<UnlockedExpedition> expeditions; // opening exactly at the level, in digsite order
    std::vector<std::string> decorItems;         // decorations of the balance data unlocking exactly at the level
    bool hasRoomExpansion = false;
};

// The rules of the player's experience level: the current level and XP, adding XP, and everything a level-up
// does. Level and XP live in the experience record of the older save files (SaveManager::experienceSaveData),
// written at every change. Application-wide; Init runs once at start after the level table is registered.
// Main thread only.
class ExperienceManager final : public QuillGames::Singleton<ExperienceManager>
{
public:
    // The id rewards elsewhere name experience by.
    static constexpr const char* EXPERIENCE_ID = "XP";
    // How long the level-up waits before the progression track opens, in milliseconds.
    static constexpr int ProgressionTrackDelayMs = 700;

    // Interface alerts (player preferences, 1 = show).
    static constexpr const char* NewDigsiteAlert = "ShouldShowNewDigsiteAlert";
    static constexpr const char* DnaResearchAlert = "ShouldShowDnaResearchAlert";
    static constexpr const char* QuestsAlert = "ShouldShowQuestsAlert";
    static constexpr const char* ExpeditionCardUnlockAnimation = "ShowExpeditionCardUnlockAnimation";
    static constexpr const char* DecorationButtonNotification = "UINotificationDecorationButton";

    // Initialize unless done already.
    void Init();
    // Takes the level table from the service locator (std::logic_error without it), brings a stored level above
    // the table down to its maximum, and a stored XP above the current level's threshold down to 0.9 of it.
    void Initialize();

    int GetCurrentLevel() const;
    int GetCurrentXp() const;
    int GetLastXpGained() const { return lastXpGained; }
    bool IsOnMaxLevel() const;

    // Adds XP; at most one level per call, the surplus stays as XP. Nothing at all for xp <= 0, at the maximum
    // level, or without a level table (logged).
    void AddXp(int xp);

    LevelupRewards GetLevelupRewards(int newLevel) const;

    // Raised after a level-up is complete, then OnXpChanged after every accepted AddXp.
    engine::Event<> OnLevelUp;
    engine::Event<> OnXpChanged;
    // The level-up asks for the progression track (is a level-up, delay in ms); the progression track's popup
    // subscribes and opens itself.
    engine::Event<bool, int> OnProgressionTrackRequested;

private:
    void LevelUp(int level);
    void SetAlertFlags(int level) const;
    void SendLevelUpAnalytics(int level) const;
    void SetLevelUpUserProperties(int level, const LevelupRewards& rewards) const;
    void SetNoveltyFlags(const LevelupRewards& rewards) const;
    // The 0-based index of the last digsite, in balance order, open at `level` (stops at the first locked one).
    int GetLastUnlockedDigsite(int level) const;

    bool isInitialized = false;
    std::shared_ptr<LevelInfosService> levelInfoService;
    int lastXpGained = 0;
};

} // namespace Cretavale::ProgressionTrack
