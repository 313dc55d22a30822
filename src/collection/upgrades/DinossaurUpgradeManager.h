#pragma once

#include "collection/catalogue/DinossaurConfig.h"

#include <memory>
#include <optional>

namespace Cretavale::Upgrades
{

// A dinosaur's place in the older, level-based upgrade system (the balance data's "upgrades" list), as the
// screens of that system and the upgrade-system migration read it.
struct DinossaurUpgradeData
{
    int currentLevel = 0;
    int currentEarning = 0;             // income per minute at currentLevel
    int maxLevel = 0;                   // the length of the balance data's list
    std::optional<int> costToUpgrade;   // the next level's cost; none at the last level
    std::optional<int> nextLevelIncome; // income at the next level; none at the last level
    std::shared_ptr<const Catalogue::DinossaurConfig> dinossaur;
};

class DinossaurUpgradeManager
{
public:
    static DinossaurUpgradeData GetUpgradeData(std::shared_ptr<const Catalogue::DinossaurConfig> dino,
                                               int currentLevel);
};

} // namespace Cretavale::Upgrades
