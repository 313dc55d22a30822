// From process start to the home scene, headless, with a fresh data folder each time.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "screens/SceneLoader.h"
#include "shell/GameApplication.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

namespace
{

// One start in a fresh data folder, up to the home scene; `paced` holds each frame to 1/60 s of real time, as the
// window does. The run is handed back so its teardown stays out of the timing.
int64_t StartOnce(const std::filesystem::path& folder, bool paced, std::unique_ptr<Cretavale::GameApplication>& run)
{
    engine::EngineOptions options;
    options.dataDir = folder;
    options.headless = true;
    run = std::make_unique<Cretavale::GameApplication>(options);
    run->Start();
    int64_t frames = 0;
    const auto budget = std::chrono::microseconds(16667);
    // Bounded by time, not frames: unpaced frames on a loaded machine run by the hundred thousand while a worker
    // waits for a core.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Cretavale::SceneLoader::IsLoadingScene() && std::chrono::steady_clock::now() < deadline)
    {
        auto frameStart = std::chrono::steady_clock::now();
        run->Engine().Step(1.0 / 60.0);
        ++frames;
        if (paced)
            std::this_thread::sleep_until(frameStart + budget);
    }
    return Cretavale::SceneLoader::IsLoadingScene() ? -1 : frames;
}

// The run goes (closing its databases) before the folder does.
void RemoveFolder(const std::filesystem::path& folder, std::unique_ptr<Cretavale::GameApplication>& run)
{
    run.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

class StartFixture
{
public:
    StartFixture()
    {
        engine::Log::SetConsoleEnabled(false);
        ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
        // Nothing answers there: the connectivity probe must not reach the internet from a benchmark.
        ::setenv("CRETAVALE_CONNECTIVITY_URL", "http://127.0.0.1:9/generate_204", 1);
    }
    ~StartFixture() { ::unsetenv("CRETAVALE_CONNECTIVITY_URL"); }

    std::filesystem::path FreshFolder()
    {
        auto folder = std::filesystem::temp_directory_path() / ("cretavale-start-" + std::to_string(random_()));
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    std::mt19937_64 random_{std::random_device{}()};
};

// Unpaced: the wall time with frames as fast as they go (headless). Paced at 60 fps: the frames a player waits.
void BM_StartToMuseum(benchmark::State& state, bool paced)
{
    StartFixture fixture;
    int64_t frames = 0;
    int64_t mostFrames = 0;
    int64_t allFrames = 0;
    int64_t runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto folder = fixture.FreshFolder();
        state.ResumeTiming();
        std::unique_ptr<Cretavale::GameApplication> run;
        frames = StartOnce(folder, paced, run);
        state.PauseTiming();
        RemoveFolder(folder, run);
        if (frames < 0)
        {
            // A skipped run takes no more timing calls; the loop ends at its next check.
            state.SkipWithError("the home scene did not load within a minute");
            break;
        }
        mostFrames = std::max(mostFrames, frames);
        allFrames += frames;
        ++runs;
        state.ResumeTiming();
    }
    // The mean over the runs, and the most any run took: one run's count alone hides the spread.
    state.counters["frames"] = runs > 0 ? static_cast<double>(allFrames) / static_cast<double>(runs) : 0.0;
    state.counters["frames_max"] = static_cast<double>(mostFrames);
}
BENCHMARK_CAPTURE(BM_StartToMuseum, Unpaced, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartToMuseum, At60Fps, true)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
