/*
 * Loads the list of package versions from a resource and answers lookups by package name. The
 * from_json overloads fill the list from JSON, and a lookup is a linear scan of it.
 */
#include "framework/build-setup/PackageVersionAccess.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

namespace QuillGames::BuildSetuper::Runtime
{

std::shared_ptr<PackageVersionAccess> PackageVersionAccess::LoadFromResources()
{
    auto access = engine::Resources::Load<PackageVersionAccess>("PackageVersionInfos");
    if (!access)
        engine::Log::Error("The package version list \"PackageVersionInfos\" was not found");
    return access;
}

std::string PackageVersionAccess::GetVersionForPackage(std::string_view packageName) const
{
    for (const auto& info : infos)
    {
        if (info.PackageName == packageName)
            return info.PackageVersion;
    }
    return {};
}

void from_json(const nlohmann::json& json, PackageVersionInfo& value)
{
    // at() throws when a key is absent, so a single incomplete entry makes the conversion of the
    // whole list fail.
    value.PackageName = json.at("PackageName").get<std::string>();
    value.PackageVersion = json.at("PackageVersion").get<std::string>();
}

void from_json(const nlohmann::json& json, PackageVersionAccess& value)
{
    // An absent "infos" key gives an empty list instead, and each lookup then returns an empty
    // string.
    value.infos = json.value("infos", std::vector<PackageVersionInfo>{});
}

} // namespace QuillGames::BuildSetuper::Runtime
