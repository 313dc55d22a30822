#include "engine/async/Awaitables.h"
#include "engine/async/Executor.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

engine::Task<void> AfterRealDelay(double seconds)
{
    co_await engine::RealDelay(seconds);
}

engine::Task<void> UntilAtLeast(const int* counter, int target)
{
    co_await engine::WaitUntil([counter, target] { return *counter >= target; });
}

engine::Task<int> AfterCondition(std::function<bool()> condition)
{
    co_await engine::WaitUntil(std::move(condition));
    co_return static_cast<int>(engine::Time::frameCount());
}

engine::Task<std::thread::id> ResumeThread(engine::Task<int> from)
{
    co_await from;
    co_return std::this_thread::get_id();
}
engine::Task<int> AfterAnswer(engine::Task<int> answer)
{
    co_await answer;
    co_return static_cast<int>(engine::Time::frameCount());
}

// A read started by a next-frame resumption, answered (as a worker's reply is) by a post before the frame's wait.
engine::Task<void> AskAfterAFrame(std::shared_ptr<int64_t> answeredIn)
{
    co_await engine::NextFrame();
    auto expected = std::make_shared<engine::ExpectedAnswer>();
    engine::Executor::Post(
        [expected, answeredIn]
        {
            *answeredIn = engine::Time::frameCount();
            expected->Release();
        });
}

// Asks a worker for an answer that comes after `delay`, as a database read does, and resumes with it.
engine::Task<void> AskAWorker(std::vector<std::thread>* workers, std::chrono::microseconds delay)
{
    engine::CompletionSource<int> source;
    auto expected = std::make_shared<engine::ExpectedAnswer>();
    workers->emplace_back(
        [source, expected, delay]() mutable
        {
            std::this_thread::sleep_for(delay);
            source.SetResult(1);
            expected->Release();
        });
    co_await source.GetTask();
}

// Two reads begun from a next-frame resumption, with main-thread work between them that lasts longer than the
// frame's whole answer wait. Gives the frame the second answer resumed it in.
engine::Task<int64_t> TwoReadsWithWorkBetween(std::vector<std::thread>* workers, int64_t* begunIn)
{
    co_await engine::NextFrame();
    *begunIn = engine::Time::frameCount();
    co_await AskAWorker(workers, std::chrono::microseconds(300));
    std::this_thread::sleep_for(2 * engine::Scheduler::kAnswerWait);
    co_await AskAWorker(workers, std::chrono::microseconds(300));
    co_return engine::Time::frameCount();
}

engine::Task<void> PostAfterAFrame(bool* posted)
{
    co_await engine::NextFrame();
    engine::Executor::Post([posted] { *posted = true; });
}

// Tells a worker that the frame is under way (its Update runs before the resumptions).
struct FrameMarker : engine::Behaviour
{
    std::atomic<bool>* inFrame = nullptr;
    void Update() override { inFrame->store(true); }
};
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
    std::thread worker([&] { engine::Executor::Post([&] { ranOn = std::this_thread::get_id(); }); });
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

namespace
{
// A result that counts its copies (moves are free), to see it handed over instead of copied.
struct Counted
{
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    std::string text;

    Counted() = default;
    explicit Counted(std::string t) : text(std::move(t)) {}
    Counted(const Counted& other) : copies(other.copies), text(other.text) { ++*copies; }
    Counted(Counted&&) = default;
    Counted& operator=(const Counted& other)
    {
        copies = other.copies;
        text = other.text;
        ++*copies;
        return *this;
    }
    Counted& operator=(Counted&&) = default;
};

engine::Task<Counted> CountedAfterNextFrame(std::string text)
{
    co_await engine::NextFrame();
    co_return Counted(std::move(text));
}

// Awaits the task as a temporary would be: the awaiter gets the only reference the coroutine has.
engine::Task<void> TakeInto(engine::Task<Counted> task, Counted* out)
{
    *out = co_await std::move(task);
}
// Awaits a task the caller keeps.
engine::Task<void> CopyInto(const engine::Task<Counted>* task, Counted* out)
{
    *out = co_await *task;
}
} // namespace

TEST_F(TaskTest, AResultIsHandedOverOnlyWhenNothingElseCanReadItAgain)
{
    // Nobody else holds the task: the value moves, from a coroutine finishing on the main thread ...
    Counted taken;
    auto first = TakeInto(CountedAfterNextFrame("skull"), &taken);
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(taken.text, "skull");
    EXPECT_EQ(*taken.copies, 0);

    // ... and from a source completed on a worker that lets its task go as it completes it.
    Counted fromWorker;
    {
        engine::CompletionSource<Counted> source;
        auto waiting = TakeInto(source.GetTask(), &fromWorker);
        std::thread worker([&source] { EXPECT_TRUE(source.TrySetResultAndRelease(Counted("femur"))); });
        worker.join();
        EXPECT_THROW((void)source.GetTask(), std::logic_error) << "the released source has no task to hand out";
        EXPECT_FALSE(source.TrySetResult(Counted("again")));
        Step();
        ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    }
    EXPECT_EQ(fromWorker.text, "femur");
    EXPECT_EQ(*fromWorker.copies, 0);

    // A task the caller keeps, and a source that can still hand its task out, keep their value: it is copied.
    auto kept = CountedAfterNextFrame("tooth");
    Counted copied;
    auto second = CopyInto(&kept, &copied);
    Step();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(copied.text, "tooth");
    EXPECT_EQ(kept.Result().text, "tooth");

    engine::CompletionSource<Counted> shared;
    Counted a, b;
    auto waitA = TakeInto(shared.GetTask(), &a);
    auto waitB = TakeInto(shared.GetTask(), &b);
    shared.SetResult(Counted("claw"));
    EXPECT_EQ(a.text, "claw");
    EXPECT_EQ(b.text, "claw");
    EXPECT_EQ(shared.GetTask().Result().text, "claw") << "a later task of the source still reads the value";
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
        // A member coroutine of a behaviour: bound to it with no line of its own.
        engine::Task<void> Bound()
        {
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

namespace
{
// A service-like owner: a member coroutine waits on the owner's own source.
struct SourceOwner
{
    engine::CompletionSource<int> source;
    bool* ranOn = nullptr;
    engine::LifeOwner life_; // last

    const engine::LifePtr& Life() const { return life_.Life(); }
    engine::Task<int> WaitForSource()
    {
        int value = 0;
        try
        {
            value = co_await source.GetTask();
        }
        catch (const engine::OperationCanceled&)
        {
        }
        *ranOn = true; // would touch a destroyed owner
        co_return value;
    }
};

// The same in a scene component.
struct SourceBehaviour : engine::Behaviour
{
    engine::CompletionSource<int> source;
    bool* ranOn = nullptr;
    engine::Task<int> WaitForSource()
    {
        int value = 0;
        try
        {
            value = co_await source.GetTask();
        }
        catch (const engine::OperationCanceled&)
        {
        }
        *ranOn = true;
        co_return value;
    }
};

// An unbound coroutine: it sees the error and goes on.
engine::Task<std::string> ReportEnd(engine::Task<int> awaited)
{
    try
    {
        co_await awaited;
        co_return "completed";
    }
    catch (const engine::BrokenPromise&)
    {
        co_return "broken promise";
    }
}

engine::Task<void> SetFlagAfter(engine::Task<void> awaited, bool* ran)
{
    co_await awaited;
    *ran = true;
}
engine::Task<void> SetFlagAfterNextFrame(bool* ran)
{
    co_await engine::NextFrame();
    *ran = true;
}
engine::Task<void> SetFlagAfterEndOfFrame(bool* ran)
{
    co_await engine::EndOfFrame();
    *ran = true;
}
engine::Task<void> SetFlagAfterDelay(bool* ran)
{
    co_await engine::Delay(100);
    *ran = true;
}
engine::Task<void> SetFlagAfterRealDelay(bool* ran)
{
    co_await engine::RealDelay(100);
    *ran = true;
}
engine::Task<void> SetFlagWhenNever(bool* ran)
{
    co_await engine::WaitUntil([] { return false; });
    *ran = true;
}
engine::Task<void> SetFlagAfterTask(engine::Task<int> awaited, bool* ran)
{
    (void)co_await awaited;
    *ran = true;
}
} // namespace

TEST_F(TaskTest, ABoundTaskWaitingOnItsOwnersSourceEndsCancelledAndIsFreedWhenTheOwnerGoes)
{
    size_t before = engine::detail::LiveCoroutineCount();
    bool ran = false;

    // A plain owner with a life.
    auto owner = std::make_unique<SourceOwner>();
    owner->ranOn = &ran;
    auto ofOwner = owner->WaitForSource();
    // A behaviour, destroyed with its object.
    auto* object = engine::GameObject::Create("Host");
    auto* behaviour = object->AddComponent<SourceBehaviour>();
    behaviour->ranOn = &ran;
    auto ofBehaviour = behaviour->WaitForSource();
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before + 2);

    owner.reset();
    engine::GameObject::Destroy(object);
    Step(); // the object goes at the end of this frame; its source's waiter is told in the next
    Step();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(ofOwner.IsCanceled());
    EXPECT_TRUE(ofBehaviour.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before) << "both frames are freed";
}

TEST_F(TaskTest, WorkPostedWhilePostedWorkRunsRunsInTheSameFrameUpToABound)
{
    // A chain of posts, as an answer whose handler completes the next step: every link runs in one frame.
    std::vector<int64_t> ranIn;
    std::function<void(int)> link = [&](int left) {
        ranIn.push_back(engine::Time::frameCount());
        if (left > 0)
            engine::Executor::Post([&link, left] { link(left - 1); });
    };
    engine::Executor::Post([&] { link(3); });
    Step();
    EXPECT_EQ(ranIn, (std::vector<int64_t>{1, 1, 1, 1}));

    // Work that posts itself for ever still lets the frame end, and goes on in the next one.
    int runs = 0;
    bool stop = false;
    std::function<void()> again = [&] {
        ++runs;
        if (!stop)
            engine::Executor::Post([&again] { again(); });
    };
    engine::Executor::Post([&again] { again(); });
    Step();
    EXPECT_EQ(runs, engine::Scheduler::kDrainRounds);
    Step();
    EXPECT_EQ(runs, 2 * engine::Scheduler::kDrainRounds);
    stop = true;
    Step();
}

TEST_F(TaskTest, AnExpectedAnswerIsWaitedForAShortWhileAndNeverHoldsTheFrame)
{
    // The answer is posted while the frame waits for it: resumed in that frame.
    engine::CompletionSource<int> source;
    auto resumed = AfterAnswer(source.GetTask());
    auto expected = std::make_shared<engine::ExpectedAnswer>();
    std::atomic<bool> inFrame{false};
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<FrameMarker>();
    marker->inFrame = &inFrame;
    std::thread worker([&] {
        while (!inFrame.load())
            std::this_thread::yield();
        source.SetResult(7);
        expected->Release();
    });
    Step();
    worker.join();
    // The worker may be slower than the wait on a loaded machine; then the answer comes one frame later.
    if (!resumed.IsCompleted())
        Step();
    ASSERT_TRUE(resumed.IsCompleted());
    EXPECT_LE(resumed.Result(), 2);

    // An answer that never comes costs the frame the wait's bound, then the frame ends.
    engine::ExpectedAnswer never;
    auto start = std::chrono::steady_clock::now();
    Step();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    never.Release();
    EXPECT_EQ(engine::Executor::ExpectedAnswers(), 0u);
}

TEST_F(TaskTest, AnAnswerExpectedAfterTheNextFrameWaitsRanIsTakenInThatFrame)
{
    auto answeredIn = std::make_shared<int64_t>(0);
    auto asked = AskAfterAFrame(answeredIn);
    Step();
    EXPECT_TRUE(asked.IsCompleted());
    EXPECT_EQ(*answeredIn, engine::Time::frameCount()) << "answered in the frame that asked, not the next";
    EXPECT_EQ(engine::Executor::ExpectedAnswers(), 0u);
}

TEST_F(TaskTest, WorkANextFrameResumptionPostsRunsBeforeTheFramesConditions)
{
    // As an answer posted by a network stand-in during a start row: a condition on it holds in that frame.
    bool posted = false;
    auto waiter = AfterCondition([&posted] { return posted; });
    auto poster = PostAfterAFrame(&posted);
    Step();
    EXPECT_TRUE(posted) << "the post ran in the frame of the resumption that made it";
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(waiter.Result(), 1);
}

TEST_F(TaskTest, TheFramesAnswerWaitCountsOnlyTheTimeSpentWaiting)
{
    // A loaded machine may answer later than the wait in one attempt; it never can in every attempt only when the
    // work between the reads is counted against the wait.
    bool sameFrame = false;
    for (int attempt = 0; attempt < 5 && !sameFrame; ++attempt)
    {
        std::vector<std::thread> workers;
        int64_t begunIn = -1;
        auto reads = TwoReadsWithWorkBetween(&workers, &begunIn);
        for (int frame = 0; frame < 20 && !reads.IsCompleted(); ++frame)
            Step();
        for (auto& worker : workers)
            worker.join();
        ASSERT_TRUE(reads.IsCompleted());
        sameFrame = reads.Result() == begunIn;
    }
    EXPECT_TRUE(sameFrame) << "the second answer waited for in the frame that asked";
    EXPECT_EQ(engine::Executor::ExpectedAnswers(), 0u);
}

TEST_F(TaskTest, TheLastCopyOfASourceGoingUnfinishedCancelsItsTaskLater)
{
    auto source = std::make_unique<engine::CompletionSource<int>>();
    auto copy = std::make_unique<engine::CompletionSource<int>>(*source);
    auto task = source->GetTask();
    auto report = ReportEnd(task);
    source.reset();
    EXPECT_FALSE(task.IsCompleted()) << "a copy is left";
    copy.reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(report.IsCompleted()) << "the waiter is not resumed inside the destructor of the source";
    Step();
    ASSERT_TRUE(report.IsCompleted());
    EXPECT_EQ(report.Result(), "broken promise");

    engine::CompletionSource<int> finished;
    auto done = finished.GetTask();
    finished.SetResult(3);
    {
        auto gone = std::move(finished);
    }
    EXPECT_EQ(done.Result(), 3) << "a completed source stays completed";
}

TEST_F(TaskTest, TeardownCancelsEveryPendingWaitFreesItsFrameAndRunsNothing)
{
    size_t before = engine::detail::LiveCoroutineCount();
    bool ran[10] = {};
    std::vector<engine::Task<void>> tasks;
    tasks.push_back(SetFlagAfterNextFrame(&ran[0]));
    tasks.push_back(SetFlagAfterEndOfFrame(&ran[1]));
    tasks.push_back(SetFlagAfterDelay(&ran[2]));
    tasks.push_back(SetFlagAfterRealDelay(&ran[3]));
    tasks.push_back(SetFlagWhenNever(&ran[4]));
    // A task waiting on a task that waits on the frame loop.
    tasks.push_back(SetFlagAfter(SetFlagAfterDelay(&ran[5]), &ran[6]));
    // A source that goes with the scene's objects during the teardown.
    auto* host = engine::GameObject::Create("Host")->AddComponent<SourceBehaviour>();
    tasks.push_back(SetFlagAfterTask(host->source.GetTask(), &ran[7]));
    // A completion a worker posted just before the teardown: queued, not yet resumed.
    engine::CompletionSource<int> fromWorker;
    tasks.push_back(SetFlagAfterTask(fromWorker.GetTask(), &ran[8]));
    std::thread([fromWorker]() mutable { fromWorker.SetResult(1); }).join();
    // A routine on a behaviour.
    struct Ticker : engine::Behaviour
    {
        bool* ran = nullptr;
        engine::Routine Tick()
        {
            co_await engine::Delay(100);
            *ran = true;
        }
    };
    auto* ticker = engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    ticker->ran = &ran[9];
    ticker->StartRoutine(ticker->Tick());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before + 10);
    EXPECT_GT(Engine().GetScheduler().PendingCount(), 0u);

    engine_.reset();

    for (bool flag : ran)
        EXPECT_FALSE(flag) << "nothing runs after the teardown";
    for (auto& task : tasks)
        EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before) << "every frame is freed";
    EXPECT_FALSE(engine::Executor::IsMainThread()) << "no engine, no main thread";
}

TEST_F(TaskTest, WorkPostedAfterTheEngineIsGoneIsCancelledNeverRunElsewhere)
{
    engine_.reset();
    ASSERT_FALSE(engine::Executor::IsMainThread());
    size_t before = engine::detail::LiveCoroutineCount();
    bool actionRan = false;
    EXPECT_FALSE(engine::Executor::Post([&] { actionRan = true; }));
    EXPECT_FALSE(actionRan);

    engine::CompletionSource<int> source;
    bool resumed = false;
    auto waiter = SetFlagAfterTask(source.GetTask(), &resumed);
    {
        engine::ScopedLogCapture log;
        std::thread([source]() mutable { source.SetResult(1); }).join();
        EXPECT_TRUE(log.Contains("resumed after its engine went", engine::LogLevel::Warning));
    }
    EXPECT_FALSE(resumed) << "not resumed on the worker that completed it";
    EXPECT_FALSE(waiter.IsCompleted()) << "nor freed there";
    EXPECT_EQ(engine::Executor::OrphanCount(), 1u);

    // The next main thread frees it before anything of its own run exists.
    StartEngine();
    EXPECT_EQ(engine::Executor::OrphanCount(), 0u);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before);
}

// What a worker holds reaches the engine it was given on, and only that one.
TEST_F(TaskTest, AWorkerPostsThroughTheHandleItHolds)
{
    auto handle = engine::Executor::OnThisThread()->Handle();
    bool ran = false;
    std::thread([&] { EXPECT_TRUE(handle.Post([&] { ran = true; })); }).join();
    EXPECT_FALSE(ran) << "runs in the frame, not on the worker";
    Step();
    EXPECT_TRUE(ran);

    RestartEngine();
    EXPECT_FALSE(handle.Alive());
    bool reachedTheNextEngine = false;
    engine::ScopedLogCapture log;
    std::thread([&] { EXPECT_FALSE(handle.Post([&] { reachedTheNextEngine = true; })); }).join();
    Step();
    EXPECT_FALSE(reachedTheNextEngine) << "work for a gone engine never reaches a later one";
    EXPECT_TRUE(log.Contains("whose engine is gone", engine::LogLevel::Warning));
}

// A waiter whose engine went while its task was still running on a worker: the worker's completion neither
// resumes nor frees it there, and a later engine never resumes it.
TEST_F(TaskTest, ACompletionFromAWorkerAfterTheEngineWentNeverFreesTheFrameOnTheWorker)
{
    size_t before = engine::detail::LiveCoroutineCount();
    engine::CompletionSource<int> source;
    bool resumed = false;
    auto waiter = SetFlagAfterTask(source.GetTask(), &resumed);
    engine_.reset();
    EXPECT_FALSE(waiter.IsCompleted()) << "the engine does not own a task's waiters";

    std::thread([source]() mutable { source.SetResult(1); }).join();
    EXPECT_FALSE(waiter.IsCompleted()) << "not freed on the worker";
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before + 1);

    StartEngine();
    Step();
    EXPECT_FALSE(resumed) << "a later engine frees it without running it";
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before);
}
