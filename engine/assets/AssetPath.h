#pragma once

#include <filesystem>
#include <string_view>

namespace engine
{

// A path of shipped data stays inside its folder: relative, no "..", no backslash.
inline bool IsInsideAssetFolder(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

} // namespace engine
