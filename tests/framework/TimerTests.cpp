/*
 * Drives Timer's delayed, repeating and conditional actions with frames of chosen length and
 * checks in which frame each one fires. The fixture puts a TimerListener on a persistent object
 * and builds a Timer over it, which the static Run helpers need before they can work. Most tests
 * pass Count() as the action, so firings add up in one shared counter that is read right after a
 * Step. The TimerStatics tests run without the fixture and cover the helpers with no factory, and
 * the Unix time conversions.
 */
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/timer/Timer.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using QuillGames::Timer;
using QuillGames::TimerListener;

namespace
{
class TimerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto* object = engine::GameObject::Create("Timer");
        engine::GameObject::DontDestroyOnLoad(object);
        listener = object->AddComponent<TimerListener>();
        // Building the factory is what makes the static helpers usable; without it they log an
        // error and hand back inactive objects.
        factory = std::make_unique<Timer>(listener);
        Step(1.0); // game time 1
    }
    void TearDown() override
    {
        // The factory was built on a listener that belongs to an engine object, so it goes before
        // the engine does. The TimerStatics tests also count on no factory being left behind.
        factory.reset();
        EngineTest::TearDown();
    }

    TimerListener* listener = nullptr;
    std::unique_ptr<Timer> factory;
    int fired = 0;
    // Each action made here bumps the same counter, so a test with several timers reads their sum.
    std::function<void()> Count()
    {
        return [this] { ++fired; };
    }
};
} // namespace

TEST_F(TimerTest, OneShotFiresAtTheFirstFrameEndPastItsPeriod)
{
    // Period 2, one repetition: after 1 s progression is 1/2 = 0.5, and at 2.5 s the period is
    // past and it fires. The further 5 s must add nothing.
    auto watch = Timer::RunWithDelay(2, Count(), 1);
    EXPECT_TRUE(watch->IsActive());
    Step(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(watch->Progression(), 0.5f);
    Step(1.5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(watch->IsActive());
    Step(5.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ALongFrameFiresTheMissedRepetitionsTogether)
{
    std::vector<double> firedAt;
    // -1 repeats without end. Started at game time 1 with period 5, it is due at 6 and 11; the 12
    // s frame ends at 13, so both firings record 13. The next is due at 16, counted from the start
    // and not from the late frame: 15.9 is too early, 16 fires.
    auto watch = Timer::RunWithDelay(5, [&] { firedAt.push_back(engine::Time::time()); }, -1);
    Step(12.0);
    EXPECT_EQ(firedAt, (std::vector<double>{13.0, 13.0}));
    Step(2.9);
    EXPECT_EQ(firedAt.size(), 2u);
    Step(0.1);
    EXPECT_EQ(firedAt.size(), 3u);
    EXPECT_EQ(watch->CurrentRepetition(), 3);
    watch->Stop();
    Step(20.0);
    EXPECT_EQ(firedAt.size(), 3u);
    EXPECT_EQ(watch->CurrentRepetition(), 3) << "kept until the next start";
}

TEST_F(TimerTest, PauseMovesTheFiringAndHoldsProgression)
{
    auto watch = Timer::RunWithDelay(10, Count(), 1);
    Step(4.0);
    float before = watch->Progression();
    EXPECT_FLOAT_EQ(before, 0.4f);
    // 4 of 10 s have run. The two paused frames add 3 s to PausedTime and nothing to the
    // progression, leaving 6 s to run after Resume: 5.9 is not enough, 0.1 more is.
    watch->Pause();
    Step(1.0);
    Step(2.0);
    EXPECT_FLOAT_EQ(watch->Progression(), before);
    EXPECT_FLOAT_EQ(watch->PausedTime(), 3.0f);
    watch->Resume();
    Step(5.9);
    EXPECT_EQ(fired, 0);
    Step(0.1); // 13 s after the start
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, NoRepetitionsNeverFire)
{
    // Only -1 means endless; zero and these other negative counts leave nothing to run, so the
    // watch is inactive after one frame although its period has passed.
    for (int repetitions : {0, -2, -100})
    {
        auto watch = Timer::RunWithDelay(0.5f, Count(), repetitions);
        Step(1.0);
        EXPECT_FALSE(watch->IsActive()) << repetitions;
        Step(1.0);
    }
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, RunAsyncFiresAtTheEndOfTheFrame)
{
    // Queues an action in Update and samples the counter there and again in LateUpdate, which
    // shows that it runs neither inside the RunAsync call nor between the two phases.
    struct Probe : engine::Behaviour
    {
        // Points at the fixture's counter and must be set before the probe is armed, since Update
        // then reads through it.
        int* fired = nullptr;
        int seenInUpdate = -1;
        int seenInLateUpdate = -1;
        bool armed = false;
        void Update() override
        {
            if (!armed)
                return;
            Timer::RunAsync([this] { ++*fired; });
            seenInUpdate = *fired;
        }
        void LateUpdate() override
        {
            if (armed)
                seenInLateUpdate = *fired;
            // Disarming here keeps it to one queued action.
            armed = false;
        }
    };
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
    probe->fired = &fired;
    Step(0.1);
    probe->armed = true;
    Step(0.1);
    EXPECT_EQ(probe->seenInUpdate, 0);
    EXPECT_EQ(probe->seenInLateUpdate, 0);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ResetCountsAgainFromNow)
{
    auto watch = Timer::RunWithDelay(10, Count(), -1);
    Step(6.0);
    watch->Reset();
    Step(9.0);
    EXPECT_EQ(fired, 0);
    Step(1.0); // 10 s after the reset, 16 after the start
    EXPECT_EQ(fired, 1);

    // Reset restarts the count of a running timer but must not start one that was never started.
    auto stopped = factory->CreateTimer(10, Count());
    EXPECT_FALSE(stopped->IsActive());
    stopped->Reset();
    EXPECT_FALSE(stopped->IsActive());
}

TEST_F(TimerTest, CreatedTimerRepeatsFromStartUntilStop)
{
    engine::ScopedLogCapture log;
    // CreateTimer only prepares the timer, so 5 s pass without a firing until Start is called.
    auto timer = factory->CreateTimer(1, Count());
    Step(5.0);
    EXPECT_EQ(fired, 0);
    timer->Start();
    EXPECT_TRUE(timer->IsActive());
    for (int i = 0; i < 3; ++i)
        Step(1.0);
    EXPECT_EQ(fired, 3);
    // A second Start while running only logs; the timer keeps going and still needs just one Stop.
    timer->Start();
    EXPECT_TRUE(log.Contains("Cant start an already running condition watcher..."));
    timer->Stop();
    EXPECT_FALSE(timer->IsActive());
    Step(5.0);
    EXPECT_EQ(fired, 3);
    // Only this second Stop finds nothing running, hence exactly one message.
    timer->Stop();
    EXPECT_EQ(log.Count("Cant stop a null coroutine!"), 1u);
    // Pause and Resume are called through StopWatch, so the timer is cast to it. On a stopped one
    // each logs its own message.
    auto watch = std::dynamic_pointer_cast<QuillGames::StopWatch>(timer);
    watch->Pause();
    watch->Resume();
    EXPECT_TRUE(log.Contains("Cant pause a null coroutine!"));
    EXPECT_TRUE(log.Contains("Cant resume a null coroutine!"));
}

TEST_F(TimerTest, EndlessWatchWithoutAPositivePeriodIsRefused)
{
    // NaN is in the list because every ordered comparison with it is false, so a plain "period <=
    // 0" test would let it through. An endless watch with period 0 would never run out of
    // repetitions due in a single frame.
    for (float period : {0.0f, -1.0f, std::nanf("")})
    {
        engine::ScopedLogCapture log;
        auto watch = Timer::RunWithDelay(period, Count(), -1);
        EXPECT_FALSE(watch->IsActive());
        EXPECT_TRUE(log.Contains("endless repetitions need a positive period", engine::LogLevel::Error));
        Step(1.0);
    }
    EXPECT_EQ(fired, 0);
    // A finite count with period 0 fires in the frame it started in.
    Timer::RunWithDelay(0, Count(), 3);
    Step(0.1);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, ConditionOrTimeout)
{
    // Never holds: released by the 3 s timeout, at the watcher's check in the following frame.
    int checks = 0;
    // The comma expression counts the call and then yields false, so checks shows that the
    // condition really was polled.
    auto watcher = Timer::RunWhenConditionOrTimeout([&] { return ++checks, false; }, Count(), 3);
    Step(2.0);
    EXPECT_EQ(fired, 0);
    Step(1.0); // the timeout fires at this frame's end
    EXPECT_EQ(fired, 0);
    Step(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(watcher->IsActive());
    EXPECT_GE(checks, 3);

    // Holds at once: the end of the current frame; the later timeout changes nothing.
    Timer::RunWhenConditionOrTimeout([] { return true; }, Count(), 1);
    Step(0.1);
    EXPECT_EQ(fired, 2);
    Step(2.0);
    Step(2.0);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, PausedWatcherWaitsForResume)
{
    bool holds = false;
    auto watcher = Timer::RunWhenCondition([&] { return holds; }, Count());
    // Paused before any frame has run, so the condition turning true goes unnoticed until Resume.
    watcher->Pause();
    holds = true;
    Step(1.0);
    Step(1.0);
    EXPECT_EQ(fired, 0);
    watcher->Resume();
    Step(1.0);
    EXPECT_EQ(fired, 1);
    Step(1.0);
    EXPECT_EQ(fired, 1);
    // A watcher fires once and then rests even though its condition still holds; Start arms it
    // again, and it fires in the next frame.
    watcher->Start();
    Step(1.0);
    EXPECT_EQ(fired, 2) << "a new start watches again";
}

TEST_F(TimerTest, ConditionWatcherRefusesMissingPieces)
{
    engine::ScopedLogCapture log;
    // Refused watchers still come back as objects the caller can query and stop. The missing
    // condition is logged by both helpers, which gives the count of 2, and the missing action has
    // a message of its own.
    auto noCondition = Timer::RunWhenCondition(nullptr, Count());
    auto noAction = Timer::RunWhenCondition([] { return true; }, nullptr);
    auto noTimeoutCondition = Timer::RunWhenConditionOrTimeout(nullptr, Count(), 1);
    EXPECT_FALSE(noCondition->IsActive());
    EXPECT_FALSE(noAction->IsActive());
    EXPECT_FALSE(noTimeoutCondition->IsActive());
    EXPECT_EQ(log.Count("[ConditionWatcher] Cant wait a null condition..."), 2u);
    EXPECT_TRUE(log.Contains("[ConditionWatcher] Cant wait to call a null callback..."));
    noCondition->Stop();
    EXPECT_TRUE(log.Contains("[ConditionWatcher] Cant stop a null coroutine!"));
    Step(2.0);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, AFailingActionEndsOnlyItsOwnRoutine)
{
    engine::ScopedLogCapture log;
    // The exception ends the routine that threw and is logged with its text; the other watch fires
    // in the same frame and again in the next, giving 2.
    auto failing = Timer::RunWithDelay(1, [] { throw std::runtime_error("gather failed"); }, -1);
    auto healthy = Timer::RunWithDelay(1, Count(), -1);
    Step(1.0);
    EXPECT_FALSE(failing->IsActive());
    EXPECT_TRUE(healthy->IsActive());
    EXPECT_TRUE(log.Contains("gather failed", engine::LogLevel::Error));
    Step(1.0);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, DestroyingTheListenerEndsEveryRoutineWithoutItsAction)
{
    auto watch = Timer::RunWithDelay(1, Count(), -1);
    auto watcher = Timer::RunWhenCondition([] { return false; }, Count());
    // Routines live on the listener, so destroying its object ends them. The 10 s that follow
    // would be enough for ten firings of the 1 s watch.
    engine::GameObject::Destroy(&listener->gameObject());
    Step(5.0);
    Step(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(watch->IsActive());
    EXPECT_FALSE(watcher->IsActive());
}

TEST_F(TimerTest, ListenerDisposeRunsTheShutdownAction)
{
    // The first Dispose has no action to run and must not use up the second, which runs the one
    // set in between.
    listener->Dispose();
    listener->OnShutdown = Count();
    listener->Dispose();
    EXPECT_EQ(fired, 1);
}

TEST(TimerStatics, HelpersBeforeTheFactoryFailClearly)
{
    engine::ScopedLogCapture log;
    int fired = 0;
    auto watch = Timer::RunWithDelay(1, [&] { ++fired; }, 1);
    auto watcher = Timer::RunWhenCondition([] { return true; }, [&] { ++fired; });
    auto async = Timer::RunAsync([&] { ++fired; });
    // The helpers return objects even when they refuse, so callers need no null check; each of the
    // three logs one error.
    ASSERT_TRUE(watch && watcher && async);
    EXPECT_FALSE(watch->IsActive());
    EXPECT_FALSE(watcher->IsActive());
    EXPECT_EQ(log.Count("before the timer factory", engine::LogLevel::Error), 3u);
    EXPECT_EQ(fired, 0);
}

TEST(TimerStatics, UnixTimeInMilliseconds)
{
    EXPECT_EQ(Timer::FromUnixTime(0), engine::DateTime(1970, 1, 1));
    EXPECT_EQ(Timer::FromUnixTime(0).Kind(), engine::DateTimeKind::Utc);
    // The unit is the millisecond: one second after the epoch is 1000, the final 123 below is the
    // millisecond part, and half a second before 1970 gives -500.
    EXPECT_EQ(Timer::ToUnixTime(engine::DateTime(1970, 1, 1, 0, 0, 1, 0, engine::DateTimeKind::Utc)), 1000.0);
    EXPECT_EQ(Timer::FromUnixTime(1709634030123.0), engine::DateTime(2024, 3, 5, 10, 20, 30, 123));
    EXPECT_EQ(Timer::ToUnixTime(engine::DateTime(1969, 12, 31, 23, 59, 59, 500)), -500.0);
}
