#pragma once

#include "engine/async/Task.h"
#include "framework/ReflectionTools.h"

#include <functional>
#include <string>
#include <vector>

namespace QuillGames::Database
{

class IDatabaseProvider;

// The package and version a data migration belongs to.
struct DataMigrationMethodAttribute
{
    static constexpr const char* ApplicationPackage = "Application";

    explicit DataMigrationMethodAttribute(std::string version) : Version(std::move(version)) {}
    DataMigrationMethodAttribute(std::string package, std::string version)
        : Package(std::move(package)), Version(std::move(version))
    {
    }

    std::string Package = ApplicationPackage;
    std::string Version;
};

// One data migration. Every migration is awaited before the next runs; it gets the database through
// provider->GetDatabase(true).
struct DataMigrationMethod
{
    DataMigrationMethodAttribute attribute;
    std::string className; // for the log, e.g. "Cretavale::Lab::LabBoxesDataMigration"
    std::string methodName = "MigrateData";
    std::function<engine::Task<void>(IDatabaseProvider*)> method;
};

using DataMigrationFunction = std::function<engine::Task<void>(IDatabaseProvider*)>;
// The game lists its migrations in one registry, in the order they are to be found; the name is
// "Class.Method" (for example "LabBoxesDataMigration.MigrateData").
using DataMigrationRegistry = QuillGames::AttributedMethodRegistry<DataMigrationMethodAttribute, DataMigrationFunction>;

// The migrations of a registry, in its order.
std::vector<DataMigrationMethod> MigrationsOf(const DataMigrationRegistry& registry);

// A package's version in this build, as the package version list gives it.
struct MigrationPackageVersion
{
    std::string PackageName;
    std::string PackageVersion;
};

// What a migration run needs to know of the build: its version, its packages' versions and the migrations,
// in the one central order the game lists them (no self-registration: the order is explicit).
struct DataMigrationSettings
{
    std::string applicationVersion;
    std::vector<MigrationPackageVersion> packageVersions;
    std::vector<DataMigrationMethod> migrations;
};

} // namespace QuillGames::Database
