#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace QuillGames::TolmarLocalization
{

// A shipped text file by its path under the assets folder without ".json": "Localization/Shell" is
// assets/Localization/Shell.json.
struct TextAsset
{
    std::string name;
    std::string text;

    // Null with an error line when the file is missing or the path leaves the assets folder.
    static std::shared_ptr<TextAsset> Load(std::string_view path);
    // Paths of shipped data never leave their folder: no "..", no absolute path, no backslash.
    static bool IsInsideFolder(std::string_view path);
};

} // namespace QuillGames::TolmarLocalization
