#include "engine/async/Awaitables.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <thread>

namespace
{
engine::Task<int> AfterNextFrame()
{
    co_await engine::NextFrame();
    co_return engine::Time::frameCount();
}

engine::Task<double> AfterDelay(double seconds, engine::CancellationToken token)
{
    co_await engine::Delay(seconds, token);
    co_return engine::Time::time();
}

engine::Task<int> Fails()
{
    co_await engine::NextFrame();
    throw std::runtime_error("broken on purpose");
}

engine::Task<int> Sum(engine::Task<int> a, engine::Task<int> b)
{
    int x = co_await a;
    int y = co_await b;
    co_return x + y;
}

engine::Task<void> AfterRealDelay(double seconds) { co_await engine::RealDelay(seconds); }

engine::Task<void> UntilAtLeast(const int* counter, int target)
{
    co_await engine::WaitUntil([counter, target] { return *counter >= target; });
}

engine::Task<std::thread::id> ResumeThread(engine::Task<int> from)
{
    co_await from;
    co_return std::this_thread::get_id();
}
} // namespace

class TaskTest : public testing_support::EngineTest
{
};

TEST_F(TaskTest, NextFrameResumesAfterExactlyOneStep)
{
    auto task = AfterNextFrame();
    EXPECT_FALSE(task.IsCompleted());
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 1);
}

TEST_F(TaskTest, NextFrameAwaitedInsideAFrameWaitsForTheFollowingFrame)
{
    struct Starter : engine::Behaviour
    {
        engine::Task<int> task;
        void Update() override
        {
            if (!task.IsValid())
                task = AfterNextFrame();
        }
    };
    auto* starter = engine::GameObject::Create("S")->AddComponent<Starter>();
    Step();
    ASSERT_TRUE(starter->task.IsValid());
    EXPECT_FALSE(starter->task.IsCompleted());
    Step();
    ASSERT_TRUE(starter->task.IsCompleted());
    EXPECT_EQ(starter->task.Result(), 2);
}

TEST_F(TaskTest, DelayResumesInTheFirstFrameThatReachesItsTime)
{
    auto task = AfterDelay(2.0, {});
    for (int i = 0; i < 3; ++i)
    {
        Step(0.5);
        EXPECT_FALSE(task.IsCompleted()) << "at " << engine::Time::time();
    }
    Step(0.5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_DOUBLE_EQ(task.Result(), 2.0);
}

TEST_F(TaskTest, TimeScaleZeroHoldsGameDelaysButNotRealDelays)
{
    auto game = AfterDelay(1.0, {});
    auto real = AfterRealDelay(1.0);
    engine::Time::SetTimeScale(0);
    Engine().RunFrames(10, 0.5);
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_TRUE(real.IsCompleted());
    engine::Time::SetTimeScale(1);
    Step(1.0);
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(TaskTest, CancellationEndsTheAwaitWithOperationCanceled)
{
    engine::CancellationSource cancel;
    auto task = AfterDelay(100.0, cancel.Token());
    Step();
    cancel.Cancel();
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), engine::OperationCanceled);

    // An already cancelled token ends the await without suspending.
    auto late = AfterDelay(100.0, cancel.Token());
    EXPECT_TRUE(late.IsCanceled());
}

TEST_F(TaskTest, PostFromAWorkerRunsOnTheMainThreadInTheNextFrame)
{
    std::thread::id ranOn;
    std::thread worker([&] { engine::MainThreadDispatcher::Post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CompletionFromAWorkerResumesTheAwaiterOnTheMainThread)
{
    engine::CompletionSource<int> source;
    auto task = ResumeThread(source.GetTask());
    std::thread worker([source]() mutable { source.SetResult(7); });
    worker.join();
    EXPECT_FALSE(task.IsCompleted()) << "nothing resumes on the worker";
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), std::this_thread::get_id());
}

TEST_F(TaskTest, ErrorsFlowToTheAwaiterAndUnawaitedFailuresAreLoggedOnce)
{
    engine::ScopedLogCapture log;
    auto awaited = Sum(Fails(), engine::Task<int>::FromResult(1));
    {
        auto ignored = Fails();
    }
    Step();
    ASSERT_TRUE(awaited.IsFaulted());
    EXPECT_THROW(awaited.Result(), std::runtime_error);
    EXPECT_EQ(log.Count("Unobserved task exception: broken on purpose"), 1u) << "only the task nobody awaited";
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndKeepsTheirOrder)
{
    engine::CompletionSource<int> slow;
    auto all = engine::WhenAll(std::vector<engine::Task<int>>{slow.GetTask(), AfterNextFrame()});
    Step();
    EXPECT_FALSE(all.IsCompleted());
    slow.SetResult(42);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{42, 1}));
}

TEST_F(TaskTest, WaitUntilChecksEachFrame)
{
    int counter = 0;
    auto task = UntilAtLeast(&counter, 3);
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i)
    {
        ++counter;
        Step();
    }
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(counter, 3);
}

TEST_F(TaskTest, RoutinesAndBoundTasksEndWithTheirHost)
{
    struct Host : engine::Behaviour
    {
        int ticks = 0;
        engine::Task<void> bound;
        engine::Routine Ticker()
        {
            while (true)
            {
                co_await engine::NextFrame();
                ++ticks;
            }
        }
        engine::Task<void> Bound()
        {
            co_await engine::BindTo(Life());
            co_await engine::Delay(10);
            ++ticks; // would touch a destroyed host
        }
        void Start() override
        {
            StartRoutine(Ticker());
            bound = Bound();
        }
    };
    auto* object = engine::GameObject::Create("Host");
    auto* host = object->AddComponent<Host>();
    auto keep = host->shared_from_this(); // lets the test read the count afterwards
    Engine().RunFrames(3);
    EXPECT_EQ(host->ticks, 2);
    size_t before = engine::detail::LiveCoroutineCount();
    engine::GameObject::Destroy(object);
    Step(); // the host still runs this frame; it goes at the frame's end
    EXPECT_EQ(host->ticks, 3);
    Engine().RunFrames(3);
    EXPECT_EQ(host->ticks, 3);
    EXPECT_TRUE(host->bound.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before - 2) << "both frames are freed";
}
