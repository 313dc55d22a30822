/*
 * Groups data migrations by package and version text, and lists a package's versions by their
 * parsed value, where the map's own text order would put "1.10.0" before "1.9.0".
 */
#include "database/FixesCollection.h"

#include "database/SemanticVersion.h"

#include <algorithm>

namespace QuillGames::Database
{

void FixesCollection::AddFix(const std::string& package, const std::string& version,
                             const DataMigrationMethod* method)
{
    // Tested before the line below, since fixes_[package] creates the entry and would hide that
    // the package is new.
    if (!fixes_.count(package))
        packages_.push_back(package);
    fixes_[package][version].push_back(method);
}

std::vector<std::string> FixesCollection::GetFixesFor(const std::string& package) const
{
    std::vector<std::pair<SemanticVersion, std::string>> versions;
    auto found = fixes_.find(package);
    if (found == fixes_.end())
        return {};
    for (const auto& [text, methods] : found->second)
        versions.emplace_back(SemanticVersion::Parse(text), text);
    // Texts that compare equal as versions keep the map's text order.
    std::stable_sort(versions.begin(), versions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& [version, text] : versions)
        texts.push_back(std::move(text));
    return texts;
}

const std::vector<const DataMigrationMethod*>& FixesCollection::GetFixesFor(const std::string& package,
                                                                            const std::string& version) const
{
    // Throws std::out_of_range for a package or version text never added.
    return fixes_.at(package).at(version);
}

} // namespace QuillGames::Database
