#pragma once

#include "database/DataMigrationMethod.h"
#include "database/DataMigrationOptions.h"
#include "database/FixesCollection.h"
#include "database/IDatabase.h"
#include "database/SemanticVersion.h"

#include <map>
#include <string>

namespace QuillGames::Database
{

class IDatabaseProvider;

// Records which version last used the database and, when the application has grown since or a package is still
// behind, runs every migration newer than the version last recorded for its package, in ascending version order.
// Each version step (its migrations and the record of its version) is one transaction: a failed step is rolled
// back, not recorded, and tried again at the next start. A new or replaced (damaged) file runs nothing.
class DataMigration
{
public:
    using SavedVersions = std::map<std::string, std::string>;

    // The settings providers use unless given their own: the game sets them once at start.
    static DataMigrationSettings DefaultSettings();
    static void SetDefaultSettings(DataMigrationSettings settings);

    static engine::Task<void> Run(IDatabaseProvider* provider, DataMigrationOptions options,
                                  DataMigrationSettings settings);
    static engine::Task<SavedVersions> FillPackageVersionsDictionary(std::shared_ptr<IDatabase> database);
    // Queues one row per version (application first), without waiting.
    static void PersistVersions(IDatabase& database, const DataMigrationSettings& settings);
    static engine::Task<void> ApplyFixes(SavedVersions saved, IDatabaseProvider* provider,
                                         DataMigrationSettings settings);
    static SemanticVersion GetPackageLastVersionUsed(const SavedVersions& saved, const std::string& package);
    static engine::Task<void> ApplyDataUpdate(const DataMigrationMethod* method, IDatabaseProvider* provider);
    static FixesCollection GetFixes(const std::vector<DataMigrationMethod>& migrations);
    static bool IsApplicationUpdated(const std::string* savedVersion, const std::string& applicationVersion);
};

} // namespace QuillGames::Database
