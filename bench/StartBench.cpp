// From process start to the home scene, headless, with a fresh data folder each time.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "audio/AudioManager.h"
#include "framework/GameServices.h"
#include "localization/Localization.h"
#include "framework/ThreadingUtility.h"
#include "services/consent/CMP.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"
#include "shell/GameInitialization.h"
#include "shell/GameScenes.h"
#include "shell/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace
{

void ResetProcess()
{
    ServiceLocator::GameServices::Clear();
    Cretavale::GameInitialization::Reset();
    Cretavale::SceneLoader::Reset();
    QuillGames::ConfigDefaults::Reset();
    QuillGames::FirebaseInitializer::Reset();
    QuillGames::TolmarLocalization::Localization::ResetInstance();
    Cretavale::AudioManager::ResetInstance();
    QuillGames::CMP::CMP::Reset();
}

// Drops the services (closing their databases) before the folder goes.
void RemoveFolder(const std::filesystem::path& folder)
{
    ResetProcess();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// One start in a fresh data folder; `paced` holds each frame to 1/60 s of real time, as the window does.
int64_t StartOnce(const std::filesystem::path& folder, bool paced)
{
    engine::EngineOptions options;
    options.dataDir = folder;
    options.headless = true;
    engine::Engine engine(options);
    QuillGames::ThreadingUtility::MainThreadInitialize();
    Cretavale::StartGame(engine);
    int64_t frames = 0;
    const auto budget = std::chrono::microseconds(16667);
    while (Cretavale::SceneLoader::IsLoadingScene && frames < 100000)
    {
        auto frameStart = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60.0);
        ++frames;
        if (paced)
            std::this_thread::sleep_until(frameStart + budget);
    }
    return Cretavale::SceneLoader::IsLoadingScene ? -1 : frames;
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
        ResetProcess();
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
    for (auto _ : state)
    {
        state.PauseTiming();
        auto folder = fixture.FreshFolder();
        state.ResumeTiming();
        frames = StartOnce(folder, paced);
        state.PauseTiming();
        RemoveFolder(folder);
        if (frames < 0)
            state.SkipWithError("the home scene never loaded");
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK_CAPTURE(BM_StartToMuseum, Unpaced, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartToMuseum, At60Fps, true)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
