#pragma once

namespace Cretavale::Expedition
{

class ExpeditionManager
{
public:
    // The player's experience level (1 for a new player).
    static int CurrentLevel();
    // The last digsite index, walking from 0 over the balance records, whose unlock level the current level has
    // reached; 0 when none has.
    static int GetLastUnlockedDigsite();
};

} // namespace Cretavale::Expedition
