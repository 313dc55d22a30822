#include "localization/TextAsset.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPath.h"
#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace QuillGames::TolmarLocalization
{

bool TextAsset::IsInsideFolder(std::string_view path) { return engine::IsInsideAssetFolder(path); }

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path)
{
    if (!IsInsideFolder(path))
    {
        engine::Log::Error("Text asset path \"" + std::string(path) + "\" leaves the assets folder", "localization");
        return nullptr;
    }
    std::filesystem::path file = std::filesystem::path(engine::AssetPaths::Root()) / path;
    file += ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        engine::Log::Error("No text asset at " + file.string(), "localization");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::filesystem::path(path).filename().string();
    asset->text = text.str();
    return asset;
}

} // namespace QuillGames::TolmarLocalization
