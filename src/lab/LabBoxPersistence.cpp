/*
 * Stores lab boxes, writing each change at once or holding it in memory, depending on whether
 * saving is allowed. Held saves wait in the table's cache and held deletes in rowsToDelete_, until
 * SaveAllBoxesToDatabase writes both together. Create is the way in, as it finishes Init before
 * handing the object out.
 */
#include "lab/LabBoxPersistence.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "legacy-save/SaveManager.h"

namespace Cretavale::Lab
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::SQLiteConnection;

engine::Task<std::shared_ptr<LabBoxPersistence>>
LabBoxPersistence::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(false);
    // Drops this coroutine's share of the provider before it suspends, so waiting for Init does
    // not keep the provider alive.
    provider.reset();
    auto persistence = std::make_shared<LabBoxPersistence>(std::move(database));
    co_await persistence->Init();
    co_return persistence;
}

// The table and the checkpoint's transaction work on the same database object.
LabBoxPersistence::LabBoxPersistence(std::shared_ptr<IDatabase> database) : database_(database), table_(database) {}

engine::Task<void> LabBoxPersistence::Init()
{
    return table_.Init();
}

bool LabBoxPersistence::SavingAllowed()
{
    return SaveManager::onboardingAllowSave;
}

LabBoxDao LabBoxPersistence::GetNewBoxDao(int32_t analysisDurationInSeconds, int32_t originalExpeditionId)
{
    LabBoxDao row = table_.GetNewRow();
    row.AnalysisDurationInSeconds = analysisDurationInSeconds;
    row.OriginalExpeditionId = originalExpeditionId;
    row.StartAnalysisTimeTicks = 0;
    row.AnalysisState = CollectableAnalysisState::WAITING;
    return row;
}

void LabBoxPersistence::SaveBoxDao(const LabBoxDao& row)
{
    // Saving a box again withdraws its held delete.
    rowsToDelete_.erase(row.Id);
    if (SavingAllowed())
        table_.SaveRow(row);
    else
        table_.CacheRow(row);
}

void LabBoxPersistence::DeleteBoxDao(const LabBoxDao& row)
{
    if (SavingAllowed())
    {
        table_.DeleteRow(row);
        return;
    }
    // Uncached first, or the next checkpoint would write the box back after deleting it. Keyed by
    // id, so deleting twice holds one entry.
    table_.UncacheRow(row.Id);
    rowsToDelete_[row.Id] = row;
}

void LabBoxPersistence::SaveAllBoxesToDatabase()
{
    if (!SavingAllowed())
        return;
    // The request gets its own copies through shared pointers, so they outlive this call and later
    // changes to the members do not reach them.
    auto deletes = std::make_shared<std::vector<LabBoxDao>>();
    for (const auto& [id, row] : rowsToDelete_)
        deletes->push_back(row);
    auto rows = std::make_shared<std::vector<LabBoxDao>>(table_.GetAllRows());
    if (deletes->empty() && rows->empty())
        return;
    // One transaction: a kill leaves the table as of this checkpoint or the one before, never between.
    database_->EnqueueTransactionRequest<LabBoxDao>(
        [deletes, rows](SQLiteConnection& connection)
        {
            // Deletes run before inserts, so an id present in both lists ends up stored.
            QuillGames::Database::detail::DeleteByKey(connection, deletes->data(), deletes->size());
            QuillGames::Database::detail::InsertOrReplace(connection, rows->data(), rows->size());
        },
        IDatabase::ERROR_ON_SAVE_TEMPLATE);
}

} // namespace Cretavale::Lab
