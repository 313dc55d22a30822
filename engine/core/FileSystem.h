#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// Whole-file reads and crash-safe writes.
class FileSystem
{
public:
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // Writes a temporary file beside the target, flushes it to disk and renames it over the target, so a
    // crash leaves either the old file or the new one, never a torn one. A file that holds exactly these bytes
    // already is left untouched. Throws std::runtime_error.
    static void WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);
    // Moves a damaged file aside (name + suffix, numbered when taken); returns the new path.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);
    // The same, leaving the file in place and keeping a copy beside it.
    static std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view suffix);
};

} // namespace engine
