/*
 * Ties access to one database file to its data migration. The constructor starts the run the
 * options ask for, and the completion source behind Initialized gates ordinary GetDatabase calls
 * until it completes. The run itself passes isMigration to get past that gate, and both kinds of
 * call share one lazily opened database. A failed run is logged and kept, and still opens the
 * gate.
 */
#include "database/DatabaseProvider.h"

#include "database/DataMigration.h"
#include "engine/log/Log.h"

#include <filesystem>

namespace QuillGames::Database
{

namespace
{
constexpr const char* Channel = "database";

std::string Describe(const std::exception_ptr& error)
{
    // Rethrowing is how the exception behind the pointer can be read; the pointer must not be
    // null.
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}
} // namespace

DatabaseProvider::DatabaseProvider(std::string databaseName, std::string databasePath,
                                   DataMigrationOptions dataMigrationOptions, bool debugMode,
                                   std::optional<DataMigrationSettings> settings)
    : databaseName_(std::move(databaseName)), databasePath_(std::move(databasePath))
{
    SQLDatabase::SetDebugMode(debugMode);
    DataMigrationSettings chosen = settings ? std::move(*settings) : DataMigration::DefaultSettings();
    switch (dataMigrationOptions)
    {
    case DataMigrationOptions::Ignore:
        initializationCompletionSource_.SetResult(true);
        break;
    case DataMigrationOptions::OnlyRegisterVersion:
        migration_ = CompleteWhenDone(DataMigration::Run(this, dataMigrationOptions, std::move(chosen)));
        // Access opens without waiting for the run. CompleteWhenDone completes the same source, so
        // both use the Try form and whichever comes second changes nothing.
        initializationCompletionSource_.TrySetResult(true);
        break;
    case DataMigrationOptions::Update:
        // Here only the end of the run completes the source; until then GetDatabase(false) throws.
        migration_ = CompleteWhenDone(DataMigration::Run(this, dataMigrationOptions, std::move(chosen)));
        break;
    }
}

DatabaseProvider::~DatabaseProvider()
{
    life_.End();
    Shutdown();
}

void DatabaseProvider::Shutdown()
{
    if (databaseConnectionCache_)
        databaseConnectionCache_->Shutdown();
}

engine::Task<void> DatabaseProvider::CompleteWhenDone(engine::Task<void> run)
{
    try
    {
        co_await run;
    }
    catch (...)
    {
        // The start goes on with the data as the failed step left it; the step runs again next start.
        migrationError_ = std::current_exception();
        engine::Log::Exception("Data migration of " + databaseName_ + " failed: " + Describe(migrationError_),
                               Channel);
    }
    // Reached after a failure too, otherwise whoever awaits Initialized would wait for ever.
    initializationCompletionSource_.TrySetResult(true);
}

std::shared_ptr<IDatabase> DatabaseProvider::GetDatabase(bool isMigration)
{
    if (!isMigration && !initializationCompletionSource_.IsCompleted())
        throw std::logic_error(EarlyAccessError);
    if (databaseConnectionCache_)
        return databaseConnectionCache_;
    try
    {
        // When the constructor throws, the cache stays null and the next call tries to open the
        // file again.
        databaseConnectionCache_ = std::make_shared<SQLDatabase>(databaseName_, databasePath_);
    }
    catch (const std::exception& error)
    {
        // The file and the cause, so the player (and the crash log) know which one and why.
        std::error_code ignored;
        // The error_code overload does not throw, so a check that fails itself falls through to
        // the original error text.
        std::string cause = std::filesystem::is_directory(databasePath_, ignored)
                                ? databasePath_ + " is a directory, not a file"
                                : databasePath_ + ": " + error.what();
        std::string message = std::string(FailedToCreateDatabaseError) + " (" + cause + ")";
        engine::Log::Error(message, Channel);
        throw std::runtime_error(message);
    }
    return databaseConnectionCache_;
}

std::shared_ptr<IDatabase> DatabaseProvider::GetDatabase(const std::vector<std::type_index>&, bool isMigration)
{
    // The table list plays no part: the answer is the same cached database.
    return GetDatabase(isMigration);
}

void DatabaseProvider::CloseCachedConnections()
{
    // The pointer is kept, so OpenCachedConnections reopens the same object that callers already
    // hold.
    if (databaseConnectionCache_)
        databaseConnectionCache_->Dispose();
}

void DatabaseProvider::OpenCachedConnections()
{
    if (databaseConnectionCache_)
        databaseConnectionCache_->OpenConnection();
}

} // namespace QuillGames::Database
