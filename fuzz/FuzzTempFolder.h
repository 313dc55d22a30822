#pragma once
// A folder of the fuzz run under the system's temporary folder, removed when the run ends: for the readers that
// only take a path.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz_support
{
class TempFolder
{
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("cretavale-" + name + "-" + std::to_string(::getpid())))
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
} // namespace fuzz_support
