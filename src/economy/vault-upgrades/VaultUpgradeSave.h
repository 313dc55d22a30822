#pragma once

#include "database/IDatabase.h"
#include "economy/vault-upgrades/VaultUpgradeDao.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace QuillGames::IncomeVault
{

// The reached levels of vault upgrades: every row read once, served from memory, each change written at once.
class VaultUpgradeSave
{
public:
    VaultUpgradeSave(std::shared_ptr<Database::IDatabase> database,
                     std::unordered_map<std::string, VaultUpgradeDao> rows);

    // Fails when the table cannot be read. For an id stored twice the first row counts.
    static engine::Task<std::shared_ptr<VaultUpgradeSave>>
    Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);

    // 0 without a row.
    int32_t GetVaultUpgradeLevel(const std::string& vaultId, const std::string& upgradeId) const;
    void Upgrade(const std::string& vaultId, const std::string& upgradeId, int32_t upgradeHowManyTimes);
    static std::string FormVaultUpgradeId(const std::string& vaultId, const std::string& upgradeId)
    {
        return vaultId + "_" + upgradeId;
    }

private:
    std::shared_ptr<Database::IDatabase> database;
    std::unordered_map<std::string, VaultUpgradeDao> saveDataCache;
};

} // namespace QuillGames::IncomeVault
