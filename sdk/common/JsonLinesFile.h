#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sdk
{

// An append-only file of one JSON document per line; each line is flushed as it is written, so a crash loses
// at most the line being written. Thread-safe.
class JsonLinesFile
{
public:
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // False when the line could not be written (the reason is logged once).
    bool Append(const nlohmann::json& line);
    const std::filesystem::path& Path() const { return path_; }

    // Every line that parses; a torn last line is skipped. The first line appended after a torn one starts a new line.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& path);

private:
    std::mutex mutex_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool reportedFailure_ = false;
};

// Moves a damaged file aside as "<file>.bak" (".bak.1", ... when taken) so that nothing is lost when a new one
// replaces it; gives the new path, or an empty one when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& path);
// Writes the whole file through a temporary file and a rename, so readers see the old or the new content.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content);
// The file's content, or nothing when it cannot be read; `why` then names the file and the reason ("... is a
// directory, not a file").
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = 16 * 1024 * 1024,
                                         std::string* why = nullptr);

} // namespace sdk
