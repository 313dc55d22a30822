#pragma once

#include "progression/levels/LevelInfos.h"
#include "progression/levels/LevelReward.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::ProgressionTrack
{

// The game's one source of truth for the experience levels: the XP each level needs, what reaching a level
// gives, and at which level each digsite, museum room, decoration and feature unlocks. Built once at start from
// the remote value "LevelUpRewards" and never changed afterwards (a new remote value counts from the next start).
// Registered under its own class. Main thread only.
//
// Levels are 1-based; digsite and room numbers in the table are 1-based, the getters take 0-based indices.
// Asking for something the table lacks never throws: an amount is 0, a reward list empty, and a digsite, room or
// feature answers NeverUnlocks() (above the maximum level). What the game's content needs from the table is
// reported once at start by ReportMissingContent.
class LevelInfosService
{
public:
    static constexpr const char* RemoteConfigKey = "LevelUpRewards";

    // Reads "LevelUpRewards"; a value with no levels falls back to the shipped default, and a default with none
    // is an error (std::runtime_error). `collectionsDigsite` is the digsite number (1-based) whose unlock also
    // unlocks collection items; 0 or less: none.
    LevelInfosService(QuillGames::IRemoteConfig& remoteConfig, int collectionsDigsite);
    LevelInfosService(const LevelInfos& table, int collectionsDigsite);

    // 0 for a level of 0 or less; a level above the maximum gets the last level's value.
    int GetTotalXpForNextLevel(int level) const;
    // The XP from level 1 to `level` (0 for level 1); held within 1 and the maximum level.
    int GetLevelCumulativeXp(int level) const;
    int GetMaxLevel() const { return static_cast<int>(levelRequiredXp.size()); }
    // Empty for a level outside the table.
    const std::vector<LevelReward>& GetLevelRewards(int level) const;
    int GetSCLevelReward(int level) const { return AmountOf(scLevelReward, level); }
    int GetHCLevelReward(int level) const { return AmountOf(hcLevelReward, level); }
    int GetScientistsLevelReward(int level) const { return AmountOf(scientistsLevelReward, level); }
    // 0-based index; the level of digsite number index + 1.
    int GetDigsiteUnlockLevel(int digsiteIndex) const;
    // 0-based index; the level of room number index + 1.
    int GetMuseumRoomUnlockLevel(int roomIndex) const;
    // 1 for a decoration the table does not list: available from the start.
    int GetDecorationUnlockLevel(const std::string& decorationId) const;
    // An unknown feature is logged once and never unlocks.
    int GetFeatureUnlockLevel(const std::string& featureId) const;

    // The level something the table lacks answers: one above the maximum, which no player reaches.
    int NeverUnlocks() const { return GetMaxLevel() + 1; }

    // Logs one error for each digsite (of `digsiteCount`), room (of `roomCount`) and feature the table does not
    // unlock, and returns the lines. The start calls it once, against the balance data.
    std::vector<std::string> ReportMissingContent(int digsiteCount, int roomCount,
                                                  std::span<const std::string_view> featureIds) const;

private:
    void Build(const LevelInfos& table, int collectionsDigsite);
    static int AmountOf(const std::map<int, int>& amounts, int level);
    template <class Key>
    void AddUnlock(std::map<Key, int>& unlockLevels, const Key& key, int level, const char* kind,
                   const std::string& shown);

    std::vector<std::vector<LevelReward>> levelRewardsList;
    std::vector<int> levelRequiredXp;
    std::vector<int> levelCumulativeXp;
    std::map<int, int> scLevelReward;
    std::map<int, int> hcLevelReward;
    std::map<int, int> scientistsLevelReward;
    std::map<int, int> digsiteUnlockLevel;
    std::map<int, int> museumRoomUnlockLevel;
    std::map<std::string, int> decorationUnlockLevel;
    std::map<std::string, int> featureUnlockLevel;
    mutable std::set<std::string> unknownFeaturesLogged;
};

} // namespace Cretavale::ProgressionTrack
