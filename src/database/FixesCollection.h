#pragma once

#include "database/DataMigrationMethod.h"

#include <map>
#include <string>
#include <vector>

namespace QuillGames::Database
{

// Migrations by package and version text, each list in the order registered.
class FixesCollection
{
public:
    void AddFix(const std::string& package, const std::string& version, const DataMigrationMethod* method);
    // In the order first added.
    const std::vector<std::string>& Packages() const { return packages_; }
    // The package's version texts, ascending by semantic version; throws on a text that is no version.
    std::vector<std::string> GetFixesFor(const std::string& package) const;
    const std::vector<const DataMigrationMethod*>& GetFixesFor(const std::string& package,
                                                               const std::string& version) const;

private:
    std::vector<std::string> packages_;
    std::map<std::string, std::map<std::string, std::vector<const DataMigrationMethod*>>> fixes_;
};

} // namespace QuillGames::Database
