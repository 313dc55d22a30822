// Task resumption and the frame loop, each next to the bare mechanism it is built on.
#include "BenchSupport.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <coroutine>
#include <filesystem>
#include <memory>
#include <vector>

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

// n suspended tasks, each resumed through the scheduler once per iteration.
void BM_ResumeSuspendedTask(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    auto& scheduler = engine.GetScheduler();
    bool stop = false;
    std::vector<engine::Task<void>> tasks;
    for (int64_t i = 0; i < state.range(0); ++i)
        tasks.push_back(Spinner(&stop));
    int64_t frame = 1;
    for (auto _ : state)
    {
        scheduler.BeginFrame(++frame, 0, 0);
        scheduler.RunResumptions();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stop = true;
    scheduler.BeginFrame(++frame, 0, 0);
    scheduler.RunResumptions();
}
BENCHMARK(BM_ResumeSuspendedTask)->Arg(1)->Apply(bench::ObjectScales)->Apply(bench::IterationsFromEnvironment);

// The bare mechanism: the least coroutine there is, suspended on suspend_always and resumed by its handle from
// a list.
struct BareCoroutine
{
    struct promise_type
    {
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareSpinner(const bool* stop)
{
    while (!*stop)
        co_await std::suspend_always{};
}

void BM_BareCoroutineResume(benchmark::State& state)
{
    bool stop = false;
    std::vector<std::coroutine_handle<>> handles;
    for (int64_t i = 0; i < state.range(0); ++i)
        handles.push_back(BareSpinner(&stop).handle);
    for (auto _ : state)
    {
        for (auto handle : handles)
            handle.resume();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stop = true;
    for (auto handle : handles)
    {
        handle.resume();
        handle.destroy();
    }
}
BENCHMARK(BM_BareCoroutineResume)->Arg(1)->Apply(bench::ObjectScales)->Apply(bench::IterationsFromEnvironment);

// Overrides no per-frame hook, as most widgets and dig blocks.
// The bare mechanism of a frame-driven queue: each coroutine puts its handle on a plain queue when it suspends,
// and the loop resumes what the queue held, swapping in the spare buffer as the scheduler does.
std::vector<std::coroutine_handle<>>* bareQueue = nullptr;

struct QueueAwait
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { bareQueue->push_back(handle); }
    void await_resume() const noexcept {}
};

BareCoroutine QueuedSpinner(const bool* stop)
{
    while (!*stop)
        co_await QueueAwait{};
}

void BM_BareQueueResume(benchmark::State& state)
{
    bool stop = false;
    std::vector<std::coroutine_handle<>> queue, running;
    bareQueue = &queue;
    std::vector<std::coroutine_handle<>> frames;
    for (int64_t i = 0; i < state.range(0); ++i)
        frames.push_back(QueuedSpinner(&stop).handle);
    for (auto _ : state)
    {
        running.clear();
        running.swap(queue);
        for (auto handle : running)
            handle.resume();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stop = true;
    running.clear();
    running.swap(queue);
    for (auto handle : running)
        handle.resume();
    for (auto handle : frames)
        handle.destroy();
    bareQueue = nullptr;
}
BENCHMARK(BM_BareQueueResume)->Arg(1)->Apply(bench::ObjectScales)->Apply(bench::IterationsFromEnvironment);

struct Idle : engine::Behaviour
{
    void Awake() override {}
};

// Overrides Update with an empty body: the frame's own cost of calling one behaviour.
struct EmptyUpdate : engine::Behaviour
{
    void Update() override {}
};

// A whole frame with n behaviours of type B.
template <class B> void FrameWith(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(Options());
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Object")->AddComponent<B>();
    engine.Step(1.0 / 60.0);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithIdleBehaviours(benchmark::State& state) { FrameWith<Idle>(state); }
BENCHMARK(BM_FrameWithIdleBehaviours)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

void BM_FrameWithEmptyUpdates(benchmark::State& state) { FrameWith<EmptyUpdate>(state); }
BENCHMARK(BM_FrameWithEmptyUpdates)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

// The bare mechanism: one virtual call per object, each object its own allocation, as components are.
struct BareBase
{
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareIdle final : BareBase
{
    void Update() override {}
};

void BM_BareVirtualCallLoop(benchmark::State& state)
{
    std::vector<std::shared_ptr<BareBase>> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
        objects.push_back(std::make_shared<BareIdle>());
    for (auto _ : state)
    {
        for (auto& object : objects)
        {
            BareBase* target = object.get();
            benchmark::DoNotOptimize(target);
            target->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualCallLoop)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);
} // namespace

BENCHMARK_MAIN();
