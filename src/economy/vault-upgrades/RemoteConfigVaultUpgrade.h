#pragma once

#include "economy/vault-upgrades/IVaultUpgrade.h"
#include "economy/vault-upgrades/UpgradesRemoteConfig.h"
#include "economy/vault-upgrades/VaultUpgradeSave.h"

#include <functional>
#include <memory>

namespace QuillGames::IncomeVault
{

// An upgrade over a level table read once from remote configuration. A stored level beyond the table (the
// table shrank) reads as the last level: its value, no price, no further upgrade.
class RemoteConfigVaultUpgrade final : public IVaultUpgrade
{
public:
    static constexpr const char* UpgradeEvent = "ql_vault_upgrade";

    RemoteConfigVaultUpgrade(std::string upgradeId, UpgradesRemoteConfig config, std::string vaultId,
                             std::shared_ptr<VaultUpgradeSave> save, std::function<int32_t()> comparingValueGetter);

    const std::string& Id() const override { return id; }
    int32_t GetUpgradeLevel() const override;
    int32_t GetValueAtCurrentLevel() const override;
    // Raises the level by howManyTimes (at least 1; never past the last level) and sends "ql_vault_upgrade";
    // false at the last level. Neither availability nor price is tested here.
    bool TryUpgrade(int32_t howManyTimes) override;
    bool IsUpgradeAvailable() const override;
    bool IsAtMaxLevel() const override;
    bool TryGetValueAtLevel(int32_t level, int32_t& value) const override;
    bool TryGetUpgradeCost(int32_t& cost) const override;

    const UpgradesRemoteConfig& Config() const { return config; }

private:
    int32_t LevelCount() const { return static_cast<int32_t>(config.Upgrades.size()); }

    std::string id;
    UpgradesRemoteConfig config;
    std::string vaultId;
    std::shared_ptr<VaultUpgradeSave> save;
    std::function<int32_t()> comparingValueGetter;
};

} // namespace QuillGames::IncomeVault
