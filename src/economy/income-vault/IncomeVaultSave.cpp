/*
 * Keeps one row per vault in memory and writes each change to the database. Reads are answered
 * from the cache, which Create fills once. Writes go through the ledger when one is set and
 * accepts them, and otherwise straight to the database; ClearAndPay joins the emptied row to the
 * payment.
 */
#include "economy/income-vault/IncomeVaultSave.h"

#include "database/IDatabaseProvider.h"

namespace QuillGames::IncomeVault
{

IncomeVaultSave::IncomeVaultSave(std::shared_ptr<Database::IDatabase> theDatabase,
                                 std::unordered_map<std::string, IncomeVaultDao> rows)
    : database(std::move(theDatabase)), saveDataCache(std::move(rows))
{
}

engine::Task<std::shared_ptr<IncomeVaultSave>>
IncomeVaultSave::Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    auto database = databaseProvider->GetDatabase(false);
    std::vector<IncomeVaultDao> rows = co_await database->GetTable<IncomeVaultDao>();
    std::unordered_map<std::string, IncomeVaultDao> cache;
    // If two rows share an id, the later one wins.
    for (auto& row : rows)
        cache.insert_or_assign(row.VaultId, row);
    co_return std::make_shared<IncomeVaultSave>(std::move(database), std::move(cache));
}

void IncomeVaultSave::WriteInOrderWith(std::shared_ptr<ICredits> theLedger)
{
    ledger = std::move(theLedger);
}

CompanionWrite IncomeVaultSave::RowWrite(IncomeVaultDao row)
{
    // The closure owns its copy of the row, so later cache changes do not alter a write that has
    // yet to run.
    return [row = std::move(row)](Database::DatabaseContext& context)
    {
        context.AssureTableExistence(IncomeVaultDao::Mapping().Schema());
        Database::detail::InsertOrReplace(context.Connection(), &row, 1);
    };
}

void IncomeVaultSave::Write(const IncomeVaultDao& row)
{
    // A false result means the ledger did not take the row, so it is written directly.
    if (ledger && ledger->StoreWithBalances(*database, RowKey(row.VaultId), RowWrite(row)))
        return;
    database->InsertDataAsync(row);
}

void IncomeVaultSave::ClearAndPay(const std::string& vaultId, ICredits& payer, const std::string& creditName,
                                  double value, const std::string& placement)
{
    auto [it, added] = saveDataCache.try_emplace(vaultId, IncomeVaultDao{vaultId, 0});
    // Zeroed before RowWrite copies the row; otherwise the payment would be stored with the old
    // amount.
    it->second.StoredAmount = 0;
    if (payer.AddCreditsStoredWith(creditName, value, placement, *database, RowKey(vaultId), RowWrite(it->second)))
        return;
    // Nothing paid, or a ledger elsewhere: the row on its own, after the payment.
    Write(it->second);
}

int32_t IncomeVaultSave::GetAmountInVault(const std::string& vaultId)
{
    auto [it, added] = saveDataCache.try_emplace(vaultId, IncomeVaultDao{vaultId, 0});
    // The first read of an unknown vault also stores a row with 0.
    if (added)
        Write(it->second);
    return it->second.StoredAmount;
}

void IncomeVaultSave::StoreInVault(const std::string& vaultId, int32_t amount)
{
    auto [it, added] = saveDataCache.try_emplace(vaultId, IncomeVaultDao{vaultId, 0});
    // The row holds the new total, not the difference: 40 stored plus 15 writes 55.
    it->second.StoredAmount += amount;
    Write(it->second);
}

void IncomeVaultSave::SetAmountInVault(const std::string& vaultId, int32_t amount)
{
    auto [it, added] = saveDataCache.try_emplace(vaultId, IncomeVaultDao{vaultId, 0});
    it->second.StoredAmount = amount;
    Write(it->second);
}

// Unlike the other setters, this creates no row for an unknown id.
bool IncomeVaultSave::TryClearAmountInVault(const std::string& vaultId)
{
    auto it = saveDataCache.find(vaultId);
    if (it == saveDataCache.end())
        return false;
    it->second.StoredAmount = 0;
    Write(it->second);
    return true;
}

} // namespace QuillGames::IncomeVault
