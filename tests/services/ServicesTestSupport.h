#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/ServiceContainer.h"
#include "support/FramePump.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace servicestest
{

using TempFolder = testing_support::TempFolder;

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A headless engine on a manual clock, with its data folder in a temporary folder, and a fresh services container
// above it (one run; it goes before the engine): each Step advances game and real time by `dt` and runs one frame.
class ManualFrames
{
public:
    ManualFrames() : clock_(MakeClock()), engine_(Options(data_.path(), clock_)) {}

    void Step(double dt = 1.0 / 60.0) { engine_.Step(dt); }

    // Steps frames of `dt` until `done` holds (bounded by wall-clock time, not by frames); `realPause` lets outside
    // threads (a loopback server, a database worker) answer.
    bool RunUntil(const std::function<bool()>& done, double dt = 1.0 / 60.0,
                  std::chrono::microseconds realPause = std::chrono::microseconds(0))
    {
        return testing_support::StepUntil(
            done, [this, dt] { Step(dt); }, realPause);
    }

    // Steps whole frames of `dt` until `seconds` of clock time have passed.
    void Advance(double seconds, double dt = 0.1)
    {
        double target = Time() + seconds - 1e-9;
        while (Time() < target)
            Step(dt);
    }

    double Time() const { return engine::Time::unscaledTime(); }
    engine::Engine& Engine() { return engine_; }
    engine::ManualSystemClock& Clock() { return *clock_; }
    const std::filesystem::path& DataFolder() const { return data_.path(); }

private:
    static std::shared_ptr<engine::ManualSystemClock> MakeClock()
    {
        auto clock = std::make_shared<engine::ManualSystemClock>();
        clock->SetUtcOffset(std::chrono::seconds(0)); // local time = UTC, whatever the machine's zone
        return clock;
    }
    static engine::EngineOptions Options(const std::filesystem::path& folder,
                                         std::shared_ptr<engine::ManualSystemClock> clock)
    {
        engine::EngineOptions options;
        options.dataDir = folder;
        options.crashLog = false;
        options.clock = std::move(clock);
        return options;
    }

    TempFolder data_;
    std::shared_ptr<engine::ManualSystemClock> clock_;
    engine::Engine engine_;
    ServiceLocator::ServiceContainer services_;
};

} // namespace servicestest
