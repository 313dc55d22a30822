#pragma once

#include <cstdint>
#include <string>

namespace Cretavale::ProgressionTrack
{

// The kind of one line of a level's reward list. The values are stored and sent as they are.
enum class LevelUpRewardType : int32_t
{
    SC = 0,
    HC = 1,
    MC = 2, // never produced by the level table
    Scientists = 3,
    Decoration = 4,
    Digsite = 5,
    MuseumRoom = 6,
    Feature = 7,
};

// One line of a level's reward list, as the progression track and the unlock popups show it: a digsite or room
// number in decimal digits, a feature or decoration id, or "" for amounts; quantity 1 for unlocks.
struct LevelReward
{
    LevelUpRewardType Type = LevelUpRewardType::SC;
    std::string Id;
    int32_t Quantity = 0;

    bool operator==(const LevelReward&) const = default;
};

} // namespace Cretavale::ProgressionTrack
