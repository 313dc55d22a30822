/*
 * Reads a vault's value, next price and unlock condition from a level table, and raises the stored
 * level. The table is this object's own copy, while the level lives in the shared save under the
 * vault id and upgrade id and is read again at each query. Levels count from 0 and index the table
 * directly, so the last level is the row count minus one. Callers test availability and take
 * payment before TryUpgrade, which checks only the level limits.
 */
#include "economy/vault-upgrades/RemoteConfigVaultUpgrade.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>

namespace QuillGames::IncomeVault
{

namespace
{
constexpr const char* Channel = "IncomeVault";
}

RemoteConfigVaultUpgrade::RemoteConfigVaultUpgrade(std::string upgradeId, UpgradesRemoteConfig theConfig,
                                                   std::string theVaultId, std::shared_ptr<VaultUpgradeSave> theSave,
                                                   std::function<int32_t()> theComparingValueGetter)
    : id(std::move(upgradeId)), config(std::move(theConfig)), vaultId(std::move(theVaultId)), save(std::move(theSave)),
      comparingValueGetter(std::move(theComparingValueGetter))
{
}

int32_t RemoteConfigVaultUpgrade::GetUpgradeLevel() const
{
    return save->GetVaultUpgradeLevel(vaultId, id);
}

bool RemoteConfigVaultUpgrade::TryGetValueAtLevel(int32_t level, int32_t& value) const
{
    // Strict, unlike GetValueAtCurrentLevel: with five rows, asking for level 5 fails, while a
    // stored level of 7 there reads row 4.
    if (level >= 0 && level < LevelCount())
    {
        value = config.Upgrades[static_cast<size_t>(level)].Value;
        return true;
    }
    value = 0;
    return false;
}

int32_t RemoteConfigVaultUpgrade::GetValueAtCurrentLevel() const
{
    if (LevelCount() == 0)
        return 0;
    int32_t level = std::clamp(GetUpgradeLevel(), 0, LevelCount() - 1);
    return config.Upgrades[static_cast<size_t>(level)].Value;
}

bool RemoteConfigVaultUpgrade::IsAtMaxLevel() const
{
    // An empty table gives -1 on the right, so a stored level 0 already counts as the last and no
    // next row is looked up.
    return GetUpgradeLevel() >= LevelCount() - 1;
}

bool RemoteConfigVaultUpgrade::IsUpgradeAvailable() const
{
    // Without a getter there is nothing to compare, and calling an empty std::function would
    // throw.
    if (IsAtMaxLevel() || !comparingValueGetter)
        return false;
    // The condition belongs to the row being bought: at level 2 it is row 3 that must be unlocked.
    const auto& next = config.Upgrades[static_cast<size_t>(std::max(GetUpgradeLevel(), 0) + 1)];
    return UnlockConditions::Holds(next.UnlockCondition, comparingValueGetter(), next.UnlockTarget);
}

bool RemoteConfigVaultUpgrade::TryGetUpgradeCost(int32_t& cost) const
{
    if (IsAtMaxLevel())
    {
        cost = 0;
        return false;
    }
    cost = config.Upgrades[static_cast<size_t>(std::max(GetUpgradeLevel(), 0) + 1)].UpgradeCostAmount;
    return true;
}

bool RemoteConfigVaultUpgrade::TryUpgrade(int32_t howManyTimes)
{
    if (IsAtMaxLevel())
        return false;
    if (howManyTimes < 1)
    {
        engine::Log::Error("TryUpgrade of " + vaultId + " " + id + " refused: " + std::to_string(howManyTimes) +
                               " is not a number of levels",
                           Channel);
        return false;
    }
    int32_t level = std::max(GetUpgradeLevel(), 0);
    // With five rows and level 3 the room is 5 - 1 - 3 = 1, so a request for 4 levels is cut to 1.
    int32_t room = LevelCount() - 1 - level;
    if (howManyTimes > room)
    {
        engine::Log::Warning("TryUpgrade of " + vaultId + " " + id + " by " + std::to_string(howManyTimes) +
                                 " stops at the last level, " + std::to_string(room) + " up",
                             Channel);
        howManyTimes = room;
    }
    save->Upgrade(vaultId, id, howManyTimes);
    // Read back from the save, so the event reports the level that was really stored.
    int32_t after = GetUpgradeLevel();
    const auto& reached = config.Upgrades[static_cast<size_t>(std::clamp(after, 0, LevelCount() - 1))];
    // Analytics is optional, and the upgrade stands without it. The event counts levels from 1, so
    // a stored level 2 is sent as 3.
    if (auto analytics = ServiceLocator::GameServices::GetService<IAnalytics>())
        analytics->SendEvent(UpgradeEvent, {
                                               {"vault_id", vaultId},
                                               {"level_after", static_cast<double>(after + 1)},
                                               {"upgrade_value_after", static_cast<double>(reached.Value)},
                                               {"transaction_credit", reached.UpgradeCostId},
                                               {"credit_delta", static_cast<double>(reached.UpgradeCostAmount)},
                                           });
    return true;
}

} // namespace QuillGames::IncomeVault
