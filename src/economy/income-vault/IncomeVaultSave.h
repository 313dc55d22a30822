#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"
#include "economy/credits/ICredits.h"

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
    // Empties the vault's row and adds `value` of the credit, stored in one transaction when the ledger keeps its
    // balances in this save's database: a stop never leaves the payment without the emptied vault (paid again at
    // the next start) nor the emptied vault without the payment.
    void ClearAndPay(const std::string& vaultId, ICredits& ledger, const std::string& creditName, double value,
                     const std::string& placement);

    // From now on every row goes through the ledger's own writes when it can take them, so the balances and the
    // vault rows reach the file in the order they changed (a vault row queued on its own could land after a
    // payment's transaction and bring the paid coins back).
    void WriteInOrderWith(std::shared_ptr<ICredits> ledger);

private:
    void Write(const IncomeVaultDao& row);
    static CompanionWrite RowWrite(IncomeVaultDao row);
    static std::string RowKey(const std::string& vaultId) { return "IncomeVaultDao:" + vaultId; }

    std::shared_ptr<Database::IDatabase> database;
    std::shared_ptr<ICredits> ledger;
    std::unordered_map<std::string, IncomeVaultDao> saveDataCache;
};

} // namespace QuillGames::IncomeVault
