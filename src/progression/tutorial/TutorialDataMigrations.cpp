/*
 * Carries a player's tutorial progress over in two steps. The first decodes the older player file
 * and inserts what it holds as a single TutorialDao row; the second looks at that table and,
 * unless its first row says the onboarding is done, clears the finds and resets the museum and the
 * experience points. The order matters: run on a table that is still empty, the second step would
 * treat a finished player as a new one.
 */
#include "progression/tutorial/TutorialDataMigrations.h"

#include "database/IDatabaseProvider.h"
#include "database/SQLiteConnection.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"
#include "progression/tutorial/TutorialDao.h"

#include <filesystem>
#include <stdexcept>

namespace Cretavale::Tutorial
{

namespace
{
constexpr const char* Channel = "tutorial";

// SQLite lists its tables in sqlite_master, so a row coming back means that the table exists.
bool TableExists(QuillGames::Database::SQLiteConnection& connection, const char* table)
{
    auto statement = connection.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.BindAll({QuillGames::Database::SQLValue(std::string(table))});
    return statement.Step();
}
} // namespace

engine::Task<void> TutorialDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    const std::filesystem::path path = SaveManager::PathOf(OldTutorialData::FileName);
    if (!std::filesystem::exists(path))
        co_return;
    auto bytes = engine::FileSystem::ReadFile(path);
    if (!bytes)
        throw std::runtime_error("Cannot read " + path.string());
    OldTutorialData old;
    try
    {
        // Only a format error is caught here. Anything else that Decode throws leaves the
        // coroutine, as the read failure above does.
        LegacyFormat::Decode(*bytes, old);
    }
    catch (const Nrbf::FormatError& error)
    {
        engine::Log::Warning("[TutorialDataMigration] " + path.string() +
                                 " holds no tutorial progress this game can read; nothing is migrated from it (" +
                                 error.what() + ")",
                             Channel);
        co_return;
    }

    TutorialDao row;
    row.Id = "";
    row.TutorialSessionName = old.currentTutorialSectionName;
    row.TutorialPart = old.tutorialPart;
    row.CurrentTutorialPartRestarts = old.currentTutorialPartRestarts;
    row.GuidedOnboardingDone = old.tutorialDone;
    row.ShouldResetTutorialFossilTimer = old.shouldResetTutorialFossilTimer;
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    // The success line below is logged only once the insert has finished. The older file stays
    // where it is.
    co_await database->InsertData(std::move(row));
    engine::Log::Info("[TutorialDataMigration] Migrated the tutorial's progress from the older player file", Channel);
}

engine::Task<void> FtueRedesignDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<TutorialDao> rows = co_await database->GetTable<TutorialDao>();
    // No row at all (a new player, or an older player file without tutorial progress) counts as not finished.
    if (!rows.empty() && rows.front().GuidedOnboardingDone)
        co_return;

    // With this table cleared first, a run that breaks off further down finds no row the next
    // time, and so does the whole reset again.
    co_await database->ClearTable<TutorialDao>();
    auto clearFinds = database->EnqueueTransactionRequest<TutorialDao>(
        [](QuillGames::Database::SQLiteConnection& connection)
        {
            // SQLite reports an error for a DELETE on a missing table, hence the check before each
            // one. A table name cannot be bound as a parameter, so it is quoted into the text.
            for (const char* table : {CollectedFossilsTable, UnlockedDinosaursTable})
                if (TableExists(connection, table))
                    connection.Execute("DELETE FROM " + QuillGames::Database::QuoteIdentifier(table));
        },
        QuillGames::Database::IDatabase::ERROR_ON_DELETE_ALL_TEMPLATE);
    database.reset();
    co_await clearFinds->WaitSuccess();

    // The older records are not loaded yet at this point of the start: read the experience first, so its level
    // stays.
    ExperienceSaveData& experience = SaveManager::experienceSaveData;
    experience.Load();
    experience.SetCurrentXp(0);
    // Assigning a fresh object drops whatever the record held in memory, so that nothing old
    // reaches the new save. The same goes for the inventory below.
    SaveManager::museumGridSaveData = MuseumGridSaveData{};
    SaveManager::museumGridSaveData.CreateNewSave();
    SaveManager::museumGridSaveData.Save();
    SaveManager::museumInventorySaveData = MuseumInventorySaveData{};
    SaveManager::museumInventorySaveData.CreateNewSave();
    SaveManager::museumInventorySaveData.Save();
    engine::Log::Info("[FtueRedesignDataMigration] The guided onboarding was not finished: the player starts the "
                      "redesigned tutorial from scratch",
                      Channel);
}

} // namespace Cretavale::Tutorial
