/*
 * Copies bundle rows from the older table to the current one through a database opened as a
 * migration, in one read and one insert.
 */
#include "bundles/BundleDataMigration.h"

#include "bundles/OfferBundleDao.h"
#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "framework/epoch-time/Epoch.h"

#include <vector>

namespace QuillGames::OfferBundles
{

engine::Task<void> BundleDataMigration::MigrateData(Database::IDatabaseProvider* provider)
{
    // The raw provider pointer is used only here, before the first suspension; afterwards the
    // coroutine holds the database itself.
    std::shared_ptr<Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<Utils::BundleDao> older = co_await database->GetTable<Utils::BundleDao>();
    // With no older rows nothing is written.
    if (older.empty())
        co_return;
    std::vector<OfferBundleDao> rows;
    rows.reserve(older.size());
    for (const auto& row : older)
        rows.push_back(
            {row.BundleId, row.IsUnlocked, row.WasPreviouslyPurchased, EpochTime::Epoch::ToEpoch(row.LastUnlockTime)});
    co_await database->InsertData(std::move(rows));
}

} // namespace QuillGames::OfferBundles
