#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QuillGames::BuildSetuper::Runtime
{

// Vendor ids and keys supplied with a build, never with the sources: the environment variable
// CRETAVALE_<NAME> (for example CRETAVALE_SINGULAR_SDK_KEY for "SingularSdkKey"), else the key of the same name
// in the untracked file "build-settings.json" of the data folder. Empty when neither has it.
class BuildSettings
{
public:
    static std::string Get(std::string_view name);
    // "SingularSdkKey" -> "CRETAVALE_SINGULAR_SDK_KEY".
    static std::string EnvironmentName(std::string_view name);
    // The folder holding "build-settings.json"; the game sets it to its data folder at start.
    static void SetDataFolder(std::string folder);
    static const std::string& DataFolder();
};

} // namespace QuillGames::BuildSetuper::Runtime
