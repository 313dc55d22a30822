#pragma once

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

// A temporary folder that goes away with the test.
class TempFolder
{
public:
    TempFolder()
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("cretavale-fw-" + std::to_string(std::random_device{}()) + "-" + (info ? info->name() : "x"));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const
    {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path path_;
};

// Points the asset system at a test catalogue for the test's lifetime.
class ScopedAssetRoot
{
public:
    explicit ScopedAssetRoot(const std::filesystem::path& root) { engine::AssetPaths::SetRoot(root.string()); }
    ~ScopedAssetRoot()
    {
        engine::Addressables::Reset();
        engine::AssetPaths::SetRoot({});
    }
};
