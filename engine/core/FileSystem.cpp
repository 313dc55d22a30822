#include "engine/core/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>

namespace engine
{

std::optional<std::string> FileSystem::ReadFile(const std::filesystem::path& path)
{
    // Plain reads: a stream would allocate (and free) a buffer per file and copy through it, and the start reads a
    // few hundred files.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // One read of the size the file has now, straight into the string; then whatever it grew by meanwhile.
    struct stat info{};
    std::string text(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0, '\0');
    size_t filled = 0;
    char chunk[4096];
    while (true)
    {
        const bool intoText = filled < text.size();
        char* to = intoText ? text.data() + filled : chunk;
        const size_t room = intoText ? text.size() - filled : sizeof chunk;
        ssize_t n = ::read(fd, to, room);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (intoText)
            filled += static_cast<size_t>(n);
        else
        {
            text.resize(filled);
            text.append(chunk, static_cast<size_t>(n));
            filled = text.size();
        }
    }
    ::close(fd);
    text.resize(filled);
    return text;
}

void FileSystem::WriteFileAtomic(const std::filesystem::path& path, std::string_view contents)
{
    // A file that holds these very bytes already stays as it is: a run that saves what it loaded (every quit does)
    // would otherwise pay a flush to disk per file for nothing.
    {
        std::error_code error;
        auto size = std::filesystem::file_size(path, error);
        if (!error && size == contents.size())
        {
            auto current = ReadFile(path);
            if (current && *current == contents)
                return;
        }
    }
    auto temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("Cannot write " + temp.string() + ": " + std::strerror(errno));
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        ssize_t n = ::write(fd, data, left);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error("Cannot write " + temp.string() + ": " + std::strerror(err));
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error("Cannot flush " + temp.string() + ": " + std::strerror(err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error("Cannot replace " + path.string() + ": " + std::strerror(err));
    }
    // The rename itself is durable only once the folder is flushed.
    auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

namespace
{
std::filesystem::path FreeAsideName(const std::filesystem::path& path, std::string_view suffix)
{
    auto target = path;
    target += std::string(suffix);
    for (int n = 1; std::filesystem::exists(target); ++n)
    {
        target = path;
        target += std::string(suffix) + "." + std::to_string(n);
    }
    return target;
}
} // namespace

std::filesystem::path FileSystem::MoveAside(const std::filesystem::path& path, std::string_view suffix)
{
    auto target = FreeAsideName(path, suffix);
    std::filesystem::rename(path, target);
    return target;
}

std::filesystem::path FileSystem::CopyAside(const std::filesystem::path& path, std::string_view suffix)
{
    auto target = FreeAsideName(path, suffix);
    std::filesystem::copy_file(path, target);
    return target;
}

} // namespace engine
