#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/ServiceContainer.h"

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

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("cretavale-online-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::filesystem::path& relative, const std::string& text) const
    {
        auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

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
    ManualFrames() : clock_(MakeClock()), engine_(Options(data_.Path(), clock_)) {}

    void Step(double dt = 1.0 / 60.0) { engine_.Step(dt); }

    // Steps until `done` holds or `maxFrames` ran; `realPause` lets outside threads (a loopback server) answer.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 60.0,
                  std::chrono::milliseconds realPause = std::chrono::milliseconds(0))
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            if (realPause.count() > 0)
                std::this_thread::sleep_for(realPause);
            Step(dt);
        }
        return done();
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
    const std::filesystem::path& DataFolder() const { return data_.Path(); }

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
