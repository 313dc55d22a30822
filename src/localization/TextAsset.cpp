/*
 * Loads a JSON text file by its extensionless path under the assets root, and reports a bad path
 * or an unreadable file as an error line and a null result.
 */
#include "localization/TextAsset.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <filesystem>

namespace QuillGames::TolmarLocalization
{

bool TextAsset::IsInsideFolder(std::string_view path) { return engine::IsInsideAssetFolder(path); }

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path)
{
    // Checked before the path is joined to the root, so a refused path causes no file access.
    if (!IsInsideFolder(path))
    {
        engine::Log::Error("Text asset path \"" + std::string(path) + "\" leaves the assets folder", "localization");
        return nullptr;
    }
    std::filesystem::path file = std::filesystem::path(engine::AssetPaths::Root()) / path;
    // Appends rather than replaces an extension: "Shell.v2" becomes "Shell.v2.json".
    file += ".json";
    auto text = engine::FileSystem::ReadFile(file);
    if (!text)
    {
        engine::Log::Error("No text asset at " + file.string(), "localization");
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    // The name is the last path part: "Localization/Shell" gives "Shell".
    asset->name = std::filesystem::path(path).filename().string();
    asset->text = std::move(*text);
    return asset;
}

} // namespace QuillGames::TolmarLocalization
