/*
 * Times one engine frame of 1/60 s while many endless tweens, transform moves or sequences run.
 * Each benchmark builds its own engine, starts its tweens, takes one untimed step and then steps
 * once per iteration. How many run comes from the benchmark's argument, 1000 here.
 */
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace
{
engine::EngineOptions Options()
{
    engine::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "cretavale-bench";
    options.crashLog = false;
    return options;
}

// One whole frame while N float tweens run (endless yoyo loops, so none finishes).
void BM_FrameWithRunningTweens(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    // The lambdas hold references into values, so the vector gets its full size first and must not
    // grow while the tweens run.
    for (auto& value : values)
        engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    // Keeps the first frame over the new tweens out of the timing.
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with transform moves on N objects, each bound to its object's life.
void BM_FrameWithRunningTransformTweens(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    for (int i = 0; i < state.range(0); ++i)
    {
        auto* object = engine::GameObject::Create("Mover");
        engine::Tweens::MoveTo(object->transform(), {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithRunningTransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N sequences of two tweens and a callback, looping.
void BM_FrameWithRunningSequences(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    int calls = 0;
    // Each value goes from 0 to 1 in half a second and back in another half, then the callback
    // runs. One loop lasts a second, about 60 steps, and ends at the 0 it began with.
    for (auto& value : values)
    {
        auto get = [&value] { return value; };
        auto set = [&value](float v) { value = v; };
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::To(get, set, 1.0f, 0.5f))
            .Append(engine::Tweens::To(get, set, 0.0f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameWithRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
