/*
 * Looks up a build setting by name, first in the process environment and then in a JSON file
 * inside the data folder. The folder is one shared static string, so the file plays no part until
 * SetDataFolder has stored a non-empty path. The file is read and parsed again on each lookup that
 * gets that far. An unreadable file, an absent key or a value that is not a string gives an empty
 * result.
 */
#include "framework/build-setup/BuildSettings.h"

#include "engine/assets/JsonText.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace QuillGames::BuildSetuper::Runtime
{
namespace
{
std::string& Folder()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string BuildSettings::EnvironmentName(std::string_view name)
{
    std::string env = "CRETAVALE_";
    for (size_t i = 0; i < name.size(); ++i)
    {
        char c = name[i];
        bool upper = std::isupper(static_cast<unsigned char>(c));
        bool prevLower = i > 0 && (std::islower(static_cast<unsigned char>(name[i - 1])) ||
                                   std::isdigit(static_cast<unsigned char>(name[i - 1])));
        bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        // A capital starts a new word after a lower-case letter or digit, or when it ends a run of
        // capitals: in "UseLegacyGDPRFlow" the G follows "y" and the F stands between "R" and "l",
        // giving USE_LEGACY_GDPR_FLOW.
        if (upper && i > 0 && (prevLower || (prevUpper && nextLower)))
            env += '_';
        env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return env;
}

std::string BuildSettings::Get(std::string_view name)
{
    // A variable that is set but empty still wins, since only a null pointer leads on to the file.
    if (const char* value = std::getenv(EnvironmentName(name).c_str()))
        return value;
    if (Folder().empty())
        return {};
    std::filesystem::path file = std::filesystem::path(Folder()) / "build-settings.json";
    auto text = engine::FileSystem::ReadFile(file);
    if (!text)
        return {};
    auto json = engine::ParseJson(*text);
    if (json.is_discarded() || !json.is_object())
    {
        // The values may be secret: only the file is named.
        engine::Log::Error("Build settings file is not a JSON object: " + file.string());
        return {};
    }
    auto it = json.find(std::string(name));
    if (it == json.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

void BuildSettings::SetDataFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& BuildSettings::DataFolder() { return Folder(); }

} // namespace QuillGames::BuildSetuper::Runtime
