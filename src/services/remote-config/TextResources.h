#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace QuillGames
{

struct TextResource
{
    std::string name; // file name without extension
    std::string text;
};

// Text resources shipped under the assets folder: every ".json" file of one folder, in name order.
class TextResources
{
public:
    static std::vector<TextResource> LoadAll(const std::string& folder);
    // The assets folder; the build's assets by default. Tests point it elsewhere.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
};

} // namespace QuillGames
