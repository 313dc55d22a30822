#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{
std::filesystem::path BenchFolder()
{
    auto folder = std::filesystem::temp_directory_path() / "cretavale-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

engine::EngineOptions Options()
{
    engine::EngineOptions options;
    options.dataDir = BenchFolder();
    options.crashLog = false;
    return options;
}

engine::Task<void> Spinner(const bool* stop)
{
    while (!*stop)
        co_await engine::NextFrame();
}

// One suspended task resumed through the scheduler per iteration.
void BM_ResumeSuspendedTask(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    auto& scheduler = engine.GetScheduler();
    bool stop = false;
    auto task = Spinner(&stop);
    int64_t frame = 1;
    for (auto _ : state)
    {
        scheduler.BeginFrame(++frame, 0, 0);
        scheduler.RunResumptions();
    }
    stop = true;
    scheduler.BeginFrame(++frame, 0, 0);
    scheduler.RunResumptions();
}
BENCHMARK(BM_ResumeSuspendedTask);

struct Idle : engine::Behaviour
{
    void Update() override {}
};

// A whole frame with 1,000 behaviours whose Update does nothing.
void BM_FrameWithIdleBehaviours(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Idle")->AddComponent<Idle>();
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
