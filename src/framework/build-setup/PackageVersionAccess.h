#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::BuildSetuper::Runtime
{

struct PackageVersionInfo
{
    std::string PackageName;
    std::string PackageVersion;
};

// The version of each of the maker's packages in this build, from the resource "PackageVersionInfos".
class PackageVersionAccess
{
public:
    static constexpr std::string_view AssetTypeName = "PackageVersionAccess";
    static constexpr std::string_view AssetTypeFullName = "QuillGames.BuildSetuper.Runtime.PackageVersionAccess";

    // Null, with an error log, when the resource is missing.
    static std::shared_ptr<PackageVersionAccess> LoadFromResources();

    // The first entry's version for the name, or empty.
    std::string GetVersionForPackage(std::string_view packageName) const;

    std::vector<PackageVersionInfo> infos;
    auto begin() const { return infos.begin(); }
    auto end() const { return infos.end(); }
};

void from_json(const nlohmann::json& json, PackageVersionInfo& value);
void from_json(const nlohmann::json& json, PackageVersionAccess& value);

} // namespace QuillGames::BuildSetuper::Runtime
