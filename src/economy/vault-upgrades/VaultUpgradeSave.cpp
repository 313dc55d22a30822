/*
 * Keeps all upgrade rows in a map filled once by Create, and answers level reads from that map
 * without touching the database again. Upgrade changes the map first and then passes the changed
 * row to the database, so the two agree as long as changes go through this class.
 */
#include "economy/vault-upgrades/VaultUpgradeSave.h"

#include "database/IDatabaseProvider.h"

#include <algorithm>

namespace QuillGames::IncomeVault
{

VaultUpgradeSave::VaultUpgradeSave(std::shared_ptr<Database::IDatabase> theDatabase,
                                   std::unordered_map<std::string, VaultUpgradeDao> rows)
    : database(std::move(theDatabase)), saveDataCache(std::move(rows))
{
}

engine::Task<std::shared_ptr<VaultUpgradeSave>>
VaultUpgradeSave::Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    auto database = databaseProvider->GetDatabase(false);
    std::vector<VaultUpgradeDao> rows = co_await database->GetTable<VaultUpgradeDao>();
    std::unordered_map<std::string, VaultUpgradeDao> cache;
    for (auto& row : rows)
        cache.try_emplace(row.VaultUpgradeId, row);
    // The save keeps the database handle next to the rows because Upgrade writes through it later.
    co_return std::make_shared<VaultUpgradeSave>(std::move(database), std::move(cache));
}

int32_t VaultUpgradeSave::GetVaultUpgradeLevel(const std::string& vaultId, const std::string& upgradeId) const
{
    auto it = saveDataCache.find(FormVaultUpgradeId(vaultId, upgradeId));
    // A negative stored level (a damaged row) is level 0, in every reading and in the next upgrade.
    return it == saveDataCache.end() ? 0 : std::max(it->second.UpgradeLevel, 0);
}

void VaultUpgradeSave::Upgrade(const std::string& vaultId, const std::string& upgradeId, int32_t upgradeHowManyTimes)
{
    std::string id = FormVaultUpgradeId(vaultId, upgradeId);
    // An existing row is left as it is; a new one starts at level 0 with its id filled in.
    auto [it, added] = saveDataCache.try_emplace(id, VaultUpgradeDao{id, 0});
    // The floor matches what GetVaultUpgradeLevel reports: a stored -3 upgraded by 2 becomes 2,
    // not -1.
    it->second.UpgradeLevel = std::max(it->second.UpgradeLevel, 0) + upgradeHowManyTimes;
    // The map already holds the new level, so a read right after this call sees it whatever the
    // state of the write.
    database->InsertDataAsync(it->second);
}

} // namespace QuillGames::IncomeVault
