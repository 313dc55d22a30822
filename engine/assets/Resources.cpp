/*
 * Collects the JSON documents of one resource path: the file with ".json" appended first, then
 * those directly in the folder of that name. ReadAll hands each candidate to ReadOne, which
 * appends a document only if it parses and its "$type" fits. Its true result ends the search when
 * firstOnly is set.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/JsonText.h"
#include "engine/core/FileSystem.h"

#include <algorithm>
#include <filesystem>

namespace engine
{
namespace
{
bool SafeRelative(std::string_view path)
{
    // The substring test also refuses a name such as "a..b".
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos;
}

bool ReadOne(const std::filesystem::path& file, std::string_view typeName, std::vector<nlohmann::json>& out)
{
    auto text = FileSystem::ReadFile(file);
    if (!text)
        return false;
    auto json = ParseJson(*text);
    if (json.is_discarded())
    {
        Log::Error("Resource file is not valid JSON: " + file.string(), "assets");
        return false;
    }
    // Arrays and objects without "$type" pass.
    if (json.is_object() && json.contains("$type") && json["$type"] != typeName)
        return false;
    out.push_back(std::move(json));
    return true;
}
} // namespace

std::vector<nlohmann::json> Resources::ReadAll(std::string_view path, std::string_view typeName, bool firstOnly)
{
    std::vector<nlohmann::json> found;
    if (!SafeRelative(path))
    {
        Log::Error("Resource path not allowed: " + std::string(path), "assets");
        return found;
    }
    std::filesystem::path base = std::filesystem::path(AssetPaths::Root()) / "Resources" / std::string(path);
    std::filesystem::path single = base;
    // Appends without a separator and keeps dots: "v1.2" becomes "v1.2.json".
    single += ".json";
    if (ReadOne(single, typeName, found) && firstOnly)
        return found;

    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec))
        return found;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(base, ec))
    {
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    }
    // Directory iteration order is unspecified; sorting makes the firstOnly pick repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        if (ReadOne(file, typeName, found) && firstOnly)
            break;
    }
    return found;
}

} // namespace engine
