#pragma once

#include "engine/async/MainThreadDispatcher.h"
#include "engine/async/Scheduler.h"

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

// A frame loop on a manual clock: each Step advances game and real time by `dt` and runs one frame's
// resumptions.
class ManualFrames
{
public:
    ManualFrames() { engine::MainThreadDispatcher::SetMainThread(); }
    ~ManualFrames()
    {
        engine::MainThreadDispatcher::Clear();
        engine::MainThreadDispatcher::ClearMainThread();
    }

    void Step(double dt = 1.0 / 60.0)
    {
        ++frame_;
        time_ += dt;
        scheduler_.BeginFrame(frame_, time_, time_);
        scheduler_.RunResumptions();
        scheduler_.RunEndOfFrame();
    }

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
        double target = time_ + seconds - 1e-9;
        while (time_ < target)
            Step(dt);
    }

    double Time() const { return time_; }

private:
    engine::Scheduler scheduler_;
    int64_t frame_ = 0;
    double time_ = 0;
};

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

} // namespace servicestest
