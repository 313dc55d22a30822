/*
 * Moves the coins of the older safe from a key-value row into the soft-currency vault's row. The
 * old amount is read and parsed before anything is written, then added to what the vault row
 * already holds, and the old row is deleted last. Without an old row the step ends at once, which
 * is also what makes a second run harmless.
 */
#include "museum/safe/MuseumSafeDataMigration.h"

#include "database/IDatabaseProvider.h"
#include "database/TableMapping.h"
#include "economy/income-vault/IncomeVaultSave.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace Cretavale::Museum
{

namespace
{
// A row of the key-value store's table, as this step reads it.
struct SafePersistentDataDao
{
    std::string Id;
    std::string Serialization;

    // Built on the first call and shared from then on; the column names must match the stored
    // table.
    static const QuillGames::Database::TableMapping<SafePersistentDataDao>& Mapping()
    {
        static const auto mapping =
            QuillGames::Database::TableMapping<SafePersistentDataDao>("PersistentDataDAO")
                .PrimaryKey("Id", &SafePersistentDataDao::Id)
                .Column("Serialization", &SafePersistentDataDao::Serialization);
        return mapping;
    }
};

// A whole decimal number within 32 bits, blanks around it allowed; anything else throws.
int32_t ParseAmount(const std::string& text)
{
    // The number parser takes no leading blanks, so they are cut off first: " 250 " gives 250. A
    // text of blanks alone has no start and falls through to the throw.
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    int32_t value = 0;
    if (begin != std::string::npos)
    {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        auto [ptr, error] = std::from_chars(first, last, value);
        // Both checks are needed: "12.5" parses as 12 without an error but stops before the end,
        // and a number beyond 32 bits reports an error.
        if (error == std::errc() && ptr == last)
            return value;
    }
    throw std::invalid_argument("the stored \"AmountInSafe\" is not a whole number: " + text);
}
} // namespace

engine::Task<void> MuseumSafeDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    using QuillGames::IncomeVault::IncomeVaultDao;
    auto database = provider->GetDatabase(true);
    std::vector<SafePersistentDataDao> values = co_await database->GetTable<SafePersistentDataDao>();
    auto old = std::find_if(values.begin(), values.end(),
                            [](const SafePersistentDataDao& row) { return row.Id == AmountInSafePersistenceId; });
    if (old == values.end())
        co_return;
    const int32_t amount = ParseAmount(old->Serialization);

    std::vector<IncomeVaultDao> vaults = co_await database->GetTable<IncomeVaultDao>();
    auto vault = std::find_if(vaults.begin(), vaults.end(),
                              [](const IncomeVaultDao& row) { return row.VaultId == ScVaultId; });
    // Starts as a new row holding only the old coins. If the vault already has 120 and the old
    // safe 300, the row becomes 420.
    IncomeVaultDao row{ScVaultId, amount};
    if (vault != vaults.end())
    {
        // Held within 32 bits; the vault's capacity is far below.
        const int64_t sum = static_cast<int64_t>(vault->StoredAmount) + amount;
        row.StoredAmount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    co_await database->InsertData(std::move(row));
    co_await database->DeleteData(*old);
    engine::Log::Info("Moved " + std::to_string(amount) + " coins of the older safe into " + ScVaultId,
                      "MuseumSafeDataMigration");
}

} // namespace Cretavale::Museum
