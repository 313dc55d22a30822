/*
 * Loads the ".json" files of a folder below a replaceable root, falling back to the engine's asset
 * root while none is set. Root() and SetRoot() share the path under a mutex; LoadAll() takes it
 * only through Root(), so no lock is held while files are read.
 */
#include "services/remote-config/TextResources.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <mutex>

namespace QuillGames
{
namespace
{
std::mutex rootMutex;
// Empty until set: then the run's assets (found beside an installed game), as every other asset.
std::filesystem::path& RootPath()
{
    static std::filesystem::path root;
    return root;
}
} // namespace

std::filesystem::path TextResources::Root()
{
    {
        std::lock_guard lock(rootMutex);
        if (!RootPath().empty())
            return RootPath();
    }
    return engine::AssetPaths::Root();
}

void TextResources::SetRoot(std::filesystem::path root)
{
    // An empty path brings the default root back.
    std::lock_guard lock(rootMutex);
    RootPath() = std::move(root);
}

std::vector<TextResource> TextResources::LoadAll(const std::string& folder)
{
    std::vector<TextResource> resources;
    std::filesystem::path directory = Root() / folder;
    std::error_code error;
    // A missing folder gives an empty list, not an error.
    if (!std::filesystem::is_directory(directory, error))
        return resources;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; the validator's stamp hashes schemas in list order,
    // so it needs the same order each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        auto text = engine::FileSystem::ReadFile(file);
        if (!text)
        {
            engine::Log::Error("Cannot read the resource " + file.string(), "Resources");
            continue;
        }
        resources.push_back({file.stem().string(), std::move(*text)});
    }
    return resources;
}

} // namespace QuillGames
