#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace QuillGames::IncomeVault
{

// The amount stored in one vault, table "IncomeVaultDao".
struct IncomeVaultDao
{
    std::string VaultId;
    int32_t StoredAmount = 0;

    static const Database::TableMapping<IncomeVaultDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<IncomeVaultDao>("IncomeVaultDao")
                                        .PrimaryKey("VaultId", &IncomeVaultDao::VaultId)
                                        .Column("StoredAmount", &IncomeVaultDao::StoredAmount);
        return mapping;
    }
};

// Vault amounts: every row read once, served from memory, each change written at once without waiting.
class IncomeVaultSave
{
public:
    IncomeVaultSave(std::shared_ptr<Database::IDatabase> database,
                    std::unordered_map<std::string, IncomeVaultDao> rows);

    // Fails when the table cannot be read.
    static engine::Task<std::shared_ptr<IncomeVaultSave>>
    Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);

    // A vault without a row gets one holding 0.
    int32_t GetAmountInVault(const std::string& vaultId);
    // Adds to the stored amount.
    void StoreInVault(const std::string& vaultId, int32_t amount);
    // Replaces the stored amount.
    void SetAmountInVault(const std::string& vaultId, int32_t amount);
    // Empties the vault's row; false when it has none.
    bool TryClearAmountInVault(const std::string& vaultId);

private:
    void Write(const IncomeVaultDao& row);

    std::shared_ptr<Database::IDatabase> database;
    std::unordered_map<std::string, IncomeVaultDao> saveDataCache;
};

} // namespace QuillGames::IncomeVault
