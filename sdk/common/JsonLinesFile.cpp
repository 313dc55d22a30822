/*
 * Appends JSON documents to a line-based file and provides helpers to read, replace or set aside
 * whole files. The append handle is opened by the first Append and kept until destruction, with a
 * mutex around its use. The helpers share no state with it and take no lock.
 */
#include "sdk/common/JsonLinesFile.h"

#include "engine/log/Log.h"

#include <fstream>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace sdk
{

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile()
{
    if (file_)
        std::fclose(file_);
}

bool JsonLinesFile::Append(const nlohmann::json& line)
{
    // Without indentation, and with line breaks inside strings escaped, a document stays on one
    // line. Invalid UTF-8 is replaced, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    bool report = false;
    bool ok = false;
    {
        std::lock_guard lock(mutex_);
        // A failed open leaves file_ null, so the next Append tries again.
        if (!file_)
        {
            std::error_code ignored;
            if (path_.has_parent_path())
                std::filesystem::create_directories(path_.parent_path(), ignored);
            // Writes go to the end, and "+" allows the last byte to be read back. In an empty file
            // the seek to -1 fails, so no newline is added.
            file_ = std::fopen(path_.c_str(), "a+b");
            // A torn last line (a crash mid-write) is closed first, so this run's first line stands on its own.
            if (file_ && std::fseek(file_, -1, SEEK_END) == 0)
            {
                bool torn = std::fgetc(file_) != '\n';
                std::fseek(file_, 0, SEEK_END); // from reading back to writing
                if (torn)
                    std::fputc('\n', file_);
            }
        }
        // The flush counts towards success because a buffered write may only fail there.
        ok = file_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
        // Decided under the lock, so two threads cannot both report the first failure; a later
        // success does not re-arm the message.
        report = !ok && !reportedFailure_;
        reportedFailure_ = reportedFailure_ || !ok;
    }
    // Logged outside the lock: a log sink may write to this very file.
    if (report)
        engine::Log::Error("Cannot append to " + path_.string(), "sdk");
    return ok;
}

std::vector<nlohmann::json> JsonLinesFile::ReadAll(const std::filesystem::path& path)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text))
    {
        // Exceptions are off, so a bad or blank line gives a discarded value and reading goes on.
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded())
            lines.push_back(std::move(parsed));
    }
    return lines;
}

std::filesystem::path KeepAside(const std::filesystem::path& path)
{
    std::filesystem::path aside = path;
    aside += ".bak";
    // With ".bak" and ".bak.1" taken, the loop stops at ".bak.2". The search matters because a
    // POSIX rename replaces an existing file.
    for (int n = 1; std::filesystem::exists(aside); ++n)
    {
        aside = path;
        aside += ".bak." + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    return error ? std::filesystem::path() : aside;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // Placed beside the target, since a rename cannot cross file systems.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // `ok` comes last so that each step still runs after a failure; otherwise the file could stay
    // open.
    ok = std::fflush(file) == 0 && ok;
    // Synced before the rename, so that the final name does not point to content that has not
    // reached the disk.
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        std::filesystem::rename(temporary, path, error);
    if (!ok || error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, std::string* why)
{
    auto fail = [&](const std::string& reason) -> std::optional<std::string>
    {
        if (why)
            *why = path.string() + " " + reason;
        return std::nullopt;
    };
    std::error_code error;
    // Checked first to give a clear reason. A missing path passes here and fails at file_size.
    if (std::filesystem::is_directory(path, error))
        return fail("is a directory, not a file");
    auto size = std::filesystem::file_size(path, error);
    if (error)
        return fail("cannot be read: " + error.message());
    // Checked before reading; a file of exactly maxBytes is accepted.
    if (size > maxBytes)
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot be opened");
    std::ostringstream buffer;
    // An empty file yields an empty string, not nullopt.
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace sdk
