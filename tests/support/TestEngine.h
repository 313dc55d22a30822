#pragma once

#include "engine/core/Engine.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support
{

// A headless engine on a manual clock with a temporary data folder.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { engine_.reset(); }

    void StartEngine()
    {
        engine::EngineOptions options;
        options.dataDir = data_.path();
        options.clock = clock_;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    // Ends this engine and starts a new one on the same data folder, as a restart of the game.
    void RestartEngine()
    {
        engine_.reset();
        StartEngine();
    }

    engine::Engine& Engine() { return *engine_; }
    void Step(double seconds = 1.0 / 60.0) { engine_->Step(seconds); }
    const std::filesystem::path& DataDir() const { return data_.path(); }

    TempFolder data_;
    std::shared_ptr<engine::ManualSystemClock> clock_ = std::make_shared<engine::ManualSystemClock>();
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testing_support
