#include "database/DataMigration.h"

#include "database/DataMigrationDao.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"

#include <filesystem>
#include <mutex>

namespace QuillGames::Database
{

namespace
{
constexpr const char* Channel = "database";

std::mutex settingsMutex;
DataMigrationSettings& Defaults()
{
    static DataMigrationSettings settings{CRETAVALE_VERSION, {}, {}};
    return settings;
}

// The version a package's migrations may reach: the application's, or the package's listed version.
std::optional<SemanticVersion> CurrentVersionOf(const DataMigrationSettings& settings, const std::string& package)
{
    if (package == DataMigrationMethodAttribute::ApplicationPackage)
        return SemanticVersion::Parse(settings.applicationVersion);
    for (const auto& entry : settings.packageVersions)
    {
        if (entry.PackageName == package)
            return SemanticVersion::Parse(entry.PackageVersion);
    }
    return std::nullopt;
}

// A package is behind when one of its migrations is newer than its recorded version and not above its current
// one: a step that failed, or was cut off, at an earlier start.
bool AnyPackageBehind(const DataMigration::SavedVersions& saved, const DataMigrationSettings& settings)
{
    for (const auto& migration : settings.migrations)
    {
        SemanticVersion due = SemanticVersion::Parse(migration.attribute.Version);
        std::optional<SemanticVersion> current = CurrentVersionOf(settings, migration.attribute.Package);
        if (due > DataMigration::GetPackageLastVersionUsed(saved, migration.attribute.Package) &&
            (!current || due <= *current))
            return true;
    }
    return false;
}
} // namespace

std::vector<DataMigrationMethod> MigrationsOf(const DataMigrationRegistry& registry)
{
    std::vector<DataMigrationMethod> migrations;
    for (auto& [attribute, entry] : QuillGames::ReflectionTools::FindAllAttributedStaticVoidMethods(registry))
    {
        auto dot = entry.name.rfind('.');
        std::string className = dot == std::string::npos ? entry.name : entry.name.substr(0, dot);
        std::string methodName = dot == std::string::npos ? "MigrateData" : entry.name.substr(dot + 1);
        migrations.push_back({attribute, className, methodName, entry.method});
    }
    return migrations;
}

DataMigrationSettings DataMigration::DefaultSettings()
{
    std::lock_guard lock(settingsMutex);
    return Defaults();
}

void DataMigration::SetDefaultSettings(DataMigrationSettings settings)
{
    std::lock_guard lock(settingsMutex);
    Defaults() = std::move(settings);
}

engine::Task<void> DataMigration::Run(IDatabaseProvider* provider, DataMigrationOptions options,
                                      DataMigrationSettings settings)
{
    if (options == DataMigrationOptions::Ignore)
        co_return;
    bool existed = std::filesystem::exists(provider->DatabasePath());
    auto database = provider->GetDatabase(true);
    // A damaged file moved aside leaves a new, empty database, and a file without a single table (a first start
    // killed before it wrote anything, even zero bytes long) is one too: nothing in it is older than this version.
    // Its versions are recorded together, in one transaction, before anything else is written: a kill leaves
    // either no table or every version, never an application row without its packages.
    if (!existed || database->ReplacedDamagedFile() || co_await database->HoldsNoTable())
    {
        // Queued back to back, so nothing of the start's comes between them on the database's worker.
        database->BeginTransactionScope().Forget();
        PersistVersions(*database, settings);
        database->CommitTransactionScope().Forget();
        co_return;
    }
    SavedVersions saved = co_await FillPackageVersionsDictionary(database);
    auto application = saved.find(DataMigrationMethodAttribute::ApplicationPackage);
    std::string savedApplication = application != saved.end() ? application->second : "0.0.0";
    // Each step records its own version as it commits, so the application row may already read the current
    // version while a later package's step failed: that package still counts as due.
    if (!IsApplicationUpdated(&savedApplication, settings.applicationVersion) &&
        (options == DataMigrationOptions::OnlyRegisterVersion || !AnyPackageBehind(saved, settings)))
        co_return;
    if (options != DataMigrationOptions::OnlyRegisterVersion)
        co_await ApplyFixes(saved, provider, settings);
    PersistVersions(*database, settings);
}

engine::Task<DataMigration::SavedVersions> DataMigration::FillPackageVersionsDictionary(
    std::shared_ptr<IDatabase> database)
{
    auto rows = co_await database->GetTable<DataMigrationDao>();
    SavedVersions saved;
    for (auto& row : rows)
        saved.emplace(std::move(row.Package), std::move(row.Version));
    co_return saved;
}

void DataMigration::PersistVersions(IDatabase& database, const DataMigrationSettings& settings)
{
    database.InsertDataAsync(
        DataMigrationDao{DataMigrationMethodAttribute::ApplicationPackage, settings.applicationVersion});
    for (const auto& entry : settings.packageVersions)
        database.InsertDataAsync(DataMigrationDao{entry.PackageName, entry.PackageVersion});
}

engine::Task<void> DataMigration::ApplyFixes(SavedVersions saved, IDatabaseProvider* provider,
                                             DataMigrationSettings settings)
{
    FixesCollection fixes = GetFixes(settings.migrations);
    auto database = provider->GetDatabase(true);
    for (const auto& package : fixes.Packages())
    {
        SemanticVersion last = GetPackageLastVersionUsed(saved, package);
        std::optional<SemanticVersion> current = CurrentVersionOf(settings, package);
        // Kept in a named local: a temporary range held across co_await trips g++ 12.
        const std::vector<std::string> versions = fixes.GetFixesFor(package);
        for (const auto& version : versions)
        {
            SemanticVersion due = SemanticVersion::Parse(version);
            if (due <= last)
                continue;
            const auto& methods = fixes.GetFixesFor(package, version);
            if (current && due > *current)
            {
                for (const auto* method : methods)
                    engine::Log::Warning("Found DataMigrationMethod with version higher than current version\n " +
                                             method->methodName + " in class " + method->className,
                                         Channel);
                continue;
            }
            // The step and the record that it ran commit together, or not at all.
            co_await database->BeginTransactionScope();
            std::exception_ptr failure;
            try
            {
                for (const auto* method : methods)
                    co_await ApplyDataUpdate(method, provider);
                DataMigrationDao record{package, version};
                co_await database->InsertData(std::move(record));
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            if (failure)
            {
                co_await database->RollbackTransactionScope();
                std::rethrow_exception(failure);
            }
            co_await database->CommitTransactionScope();
        }
    }
}

SemanticVersion DataMigration::GetPackageLastVersionUsed(const SavedVersions& saved, const std::string& package)
{
    auto found = saved.find(package);
    return found == saved.end() ? SemanticVersion() : SemanticVersion::Parse(found->second);
}

engine::Task<void> DataMigration::ApplyDataUpdate(const DataMigrationMethod* method, IDatabaseProvider* provider)
{
    engine::Log::Info("Running data migration " + method->className + "." + method->methodName + " (" +
                          method->attribute.Package + " " + method->attribute.Version + ")",
                      Channel);
    co_await method->method(provider);
}

FixesCollection DataMigration::GetFixes(const std::vector<DataMigrationMethod>& migrations)
{
    FixesCollection fixes;
    for (const auto& migration : migrations)
        fixes.AddFix(migration.attribute.Package, migration.attribute.Version, &migration);
    return fixes;
}

bool DataMigration::IsApplicationUpdated(const std::string* savedVersion, const std::string& applicationVersion)
{
    if (!savedVersion)
        return true;
    return SemanticVersion::Parse(applicationVersion) > SemanticVersion::Parse(*savedVersion);
}

} // namespace QuillGames::Database
