#pragma once

#include "database/DataMigrationMethod.h"
#include "database/DataMigrationOptions.h"
#include "database/IDatabaseProvider.h"
#include "database/SQLDatabase.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace QuillGames::Database
{

// Opens one database file, runs its data migration according to the options and reports Initialized once the
// database may be used; then hands out the one cached database.
class DatabaseProvider final : public IDatabaseProvider
{
public:
    static constexpr const char* FailedToCreateDatabaseError =
        "Could not create or load database. Check file access permissions for your game's persistent data path";
    static constexpr const char* EarlyAccessError = "you must finish data migration before requesting database access";

    // Without settings the process-wide ones (DataMigration::DefaultSettings) are used.
    DatabaseProvider(std::string databaseName, std::string databasePath, DataMigrationOptions dataMigrationOptions,
                     bool debugMode, std::optional<DataMigrationSettings> settings = std::nullopt);
    ~DatabaseProvider() override;

    std::shared_ptr<IDatabase> GetDatabase(bool isMigration) override;
    std::shared_ptr<IDatabase> GetDatabase(const std::vector<std::type_index>& tablesSchema,
                                           bool isMigration) override;
    const std::string& DatabaseName() const override { return databaseName_; }
    const std::string& DatabasePath() const override { return databasePath_; }
    void CloseCachedConnections() override;
    void OpenCachedConnections() override;
    engine::Task<bool> Initialized() const override { return initializationCompletionSource_.GetTask(); }
    void Shutdown() override;
    const engine::LifePtr& Life() const override { return life_.Life(); }

    // The error of a migration run that failed (it was logged; the start goes on), or null.
    std::exception_ptr MigrationError() const { return migrationError_; }
    // The migration run, which goes on after Initialized for OnlyRegisterVersion; the provider must outlive it.
    engine::Task<void> MigrationRun() const { return migration_; }
    // The cached database as SQLDatabase, or null before the first GetDatabase.
    std::shared_ptr<SQLDatabase> CachedDatabase() const { return databaseConnectionCache_; }

private:
    engine::Task<void> CompleteWhenDone(engine::Task<void> run);

    std::string databaseName_;
    std::string databasePath_;
    engine::CompletionSource<bool> initializationCompletionSource_;
    std::shared_ptr<SQLDatabase> databaseConnectionCache_;
    std::exception_ptr migrationError_;
    engine::Task<void> migration_;
    engine::LifeOwner life_; // last: the migration ends before the database goes
};

} // namespace QuillGames::Database
