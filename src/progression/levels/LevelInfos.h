#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Cretavale::ProgressionTrack
{

// The level table as the remote value "LevelUpRewards" holds it; property names are the field names. A member
// left out keeps its zero value; a member of the wrong type makes the whole value unreadable.

// What reaching a level unlocks.
struct LevelMainRewards
{
    std::vector<int32_t> Digsites;    // digsite numbers, 1-based
    std::vector<int32_t> MuseumRooms; // museum room numbers, 1-based
    std::vector<std::string> Features;
};

// What reaching a level gives.
struct LevelSecondaryRewards
{
    int32_t SC = 0;
    int32_t HC = 0;
    int32_t Scientists = 0;
    std::vector<std::string> Decorations; // decoration ids that unlock
};

struct LevelInfo
{
    int32_t XpToNextLevel = 0; // from this level to the next; the last level's is never used to level up
    LevelMainRewards MainRewards;
    LevelSecondaryRewards SecondaryRewards;
};

// One entry per level, in level order: entry 0 is level 1.
struct LevelInfos
{
    std::vector<LevelInfo> RewardsList;
};

void from_json(const nlohmann::json& json, LevelMainRewards& record);
void from_json(const nlohmann::json& json, LevelSecondaryRewards& record);
void from_json(const nlohmann::json& json, LevelInfo& record);
void from_json(const nlohmann::json& json, LevelInfos& record);

} // namespace Cretavale::ProgressionTrack
