/*
 * Works out a dinosaur's level, income and next upgrade cost from its configuration, without
 * storing anything.
 */
#include "collection/upgrades/DinossaurUpgradeManager.h"

namespace Cretavale::Upgrades
{

DinossaurUpgradeData DinossaurUpgradeManager::GetUpgradeData(std::shared_ptr<const Catalogue::DinossaurConfig> dino,
                                                             int currentLevel)
{
    DinossaurUpgradeData data;
    data.currentLevel = currentLevel;
    data.dinossaur = dino;
    // Without a definition only the level is filled in.
    if (!dino)
        return data;
    const auto upgrades = dino->upgrades();
    data.maxLevel = static_cast<int>(upgrades.size());
    data.currentEarning = dino->GetDinoIncome(currentLevel);
    // The list is indexed by the current level: with 5 entries, level 2 reads the third cost and
    // the income at level 3, while level 5 has no next level.
    if (currentLevel >= 0 && currentLevel < data.maxLevel)
    {
        data.costToUpgrade = upgrades[static_cast<size_t>(currentLevel)].cost;
        data.nextLevelIncome = dino->GetDinoIncome(currentLevel + 1);
    }
    return data;
}

} // namespace Cretavale::Upgrades
