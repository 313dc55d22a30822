#pragma once

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

using TempFolder = testing_support::TempFolder;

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
