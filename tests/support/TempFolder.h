#pragma once

#include <filesystem>
#include <string>

namespace testing_support
{

// A fresh folder under the system temp dir, removed with its contents afterwards.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to a file under the folder, making the folders on the way.
    void Write(const std::filesystem::path& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

} // namespace testing_support
