#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <mutex>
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

    // Every line that parses; a torn last line is skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& path);

private:
    std::mutex mutex_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool reportedFailure_ = false;
};

// Writes the whole file through a temporary file and a rename, so readers see the old or the new content.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content);
// The file's content, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = 16 * 1024 * 1024);

} // namespace sdk
