/*
 * Checks the easing curves on their own, then the tween system by stepping a test engine by hand.
 * A test builds tweens through Tweens, calls Step with a number of seconds, and compares the
 * animated values and callback counts with figures worked out from the curve and the elapsed time.
 * Values change through the getter and setter lambdas or through object transforms, and nothing
 * moves until a Step runs. Most tests choose linear easing so that the expected value is a simple
 * fraction; tweens without an ease follow OutQuad. The timeline test also records callbacks with
 * their game time, so both order and moment are compared.
 */
#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace
{
class TweenTest : public testing_support::EngineTest
{
protected:
    // A float the tests animate, with its getter and setter.
    struct Value
    {
        float v = 0;
        // Both lambdas hold a pointer to this Value, so it must stay in place and outlive any
        // tween that can still call them.
        auto Get()
        {
            return [this] { return v; };
        }
        auto Set()
        {
            return [this](float x) { v = x; };
        }
    };

    // Events with the game time they happened at.
    std::vector<std::string> events;
    // The time is cut to two decimals, so that whole strings can be compared without tiny clock
    // differences showing.
    void Note(const std::string& what)
    {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.2f ", engine::Time::time());
        events.push_back(stamp + what);
    }
    // The text is captured by value because the callback runs frames later, when the argument is
    // long gone.
    std::function<void()> Noting(std::string what)
    {
        return [this, what] { Note(what); };
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShapes)
{
    // Walking the enum by number relies on its values being consecutive from Unset to InOutFlash.
    // The two ends are compared exactly, so a curve may not miss 0 or 1 even by a rounding error.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutFlash); ++e)
    {
        auto ease = static_cast<Ease>(e);
        EXPECT_EQ(engine::EvaluateEase(ease, 0), 0) << e;
        EXPECT_EQ(engine::EvaluateEase(ease, 1), 1) << e;
        // Between the ends only finiteness is required of all curves, since some of them rightly
        // leave the range from 0 to 1.
        for (float t = 0.05f; t < 1; t += 0.05f)
            EXPECT_TRUE(std::isfinite(engine::EvaluateEase(ease, t))) << e << " at " << t;
    }
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. Flash goes up and down on its way, so it is at
    // 1 after a third and back at 0 after two thirds.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InSine, 1.0f / 3, 1 - std::cos(3.14159265f / 6)},
        {Ease::Flash, 1.0f / 3, 1.0f},  {Ease::Flash, 2.0f / 3, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " " << c.t;

    // Content stores eases as numbers.
    EXPECT_EQ(static_cast<int>(Ease::InQuart), 11);
    EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);
    // Back overshoots, In before the start and Out past the end.
    EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.2f), 0);
    EXPECT_GT(engine::EvaluateEase(Ease::OutBack, 0.8f), 1);
    // A straight line would be at 0.5 here; the bounce is already well above it.
    EXPECT_GT(engine::EvaluateEase(Ease::OutBounce, 0.5f), 0.7f);
}

TEST_F(TweenTest, FloatFollowsTheSteppedGameClockAndCompletesOnce)
{
    Value value;
    int updates = 0, completions = 0;
    auto tween = Tweens::To(value.Get(), value.Set(), 2.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completions; });
    EXPECT_EQ(value.v, 0) << "nothing moves before a frame";
    // Going from 0 to 2 in one second, each quarter second adds 0.5.
    for (float expected : {0.5f, 1.0f, 1.5f})
    {
        Step(0.25);
        EXPECT_NEAR(value.v, expected, 1e-5f);
        EXPECT_EQ(completions, 0);
    }
    Step(0.25);
    EXPECT_EQ(value.v, 2.0f);
    EXPECT_EQ(completions, 1);
    // Four frames give four updates: the frame that completes the tween also reports an update.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(tween.IsActive());
    // A further frame shows that the finished tween has left the manager and cannot complete a
    // second time.
    Step(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // Unset ease is the default, OutQuad.
    Value eased;
    Tweens::To(eased.Get(), eased.Set(), 1.0f, 1.0f);
    Step(0.5);
    // OutQuad halfway is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(eased.v, 0.75f, 1e-5f);
}

namespace
{
struct StartsATween : engine::Behaviour
{
    float value = 0;
    bool made = false;
    void Update() override
    {
        // Update runs each frame, so without this guard a second tween would start and write to
        // the same value.
        if (made)
            return;
        made = true;
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};
} // namespace

TEST_F(TweenTest, ATweenMadeDuringAFrameCountsFromTheNextFrame)
{
    auto* maker = engine::GameObject::Create("Maker")->AddComponent<StartsATween>();
    Step(0.5); // its first Update makes the tween
    // The half second of the frame that made the tween is not counted; otherwise the value would
    // already be 0.5.
    EXPECT_EQ(maker->value, 0);
    Step(0.5);
    EXPECT_NEAR(maker->value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SequencePlaysItsTimelineInOrderWhateverTheFrameSteps)
{
    // The small step lands on each event of the timeline separately, while the large one passes
    // the whole timeline in a single frame. The order must be the same in both.
    for (double step : {0.25, 10.0})
    {
        SCOPED_TRACE(step);
        // The fixture is shared by both passes, so the notes of the first would otherwise be
        // compared again in the second.
        events.clear();
        Value a, b, c, d;
        auto sequence = Tweens::NewSequence();
        // The resulting timeline: a plays from 0 to 1, cb1 stands at 1, b plays from 1 to 2. Join
        // starts d together with b, so d ends at 1.5. Insert places c at 0.5 without moving
        // anything else, so it ends at 0.75. The interval stretches the end from 2 to 2.5, where
        // cb2 runs.
        sequence.Append(Tweens::To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete(Noting("a done")))
            .AppendCallback(Noting("cb1"))
            .Append(Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f).OnStart(Noting("b start")).OnComplete(Noting("b done")))
            .Join(Tweens::To(d.Get(), d.Set(), 1.0f, 0.5f).OnComplete(Noting("d done")))
            .Insert(0.5f, Tweens::To(c.Get(), c.Set(), 1.0f, 0.25f).OnComplete(Noting("c done")))
            .AppendInterval(0.5f)
            .AppendCallback(Noting("cb2"))
            .OnComplete(Noting("sequence done"));
        EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
        // The clock keeps running between the passes, so the second one does not begin at 0 and
        // expected times are counted from here.
        double start = engine::Time::time();
        Engine().RunUntil([&] { return !sequence.IsActive(); }, 40, step);
        std::vector<std::string> expected;
        auto at = [&](double t, const char* what)
        {
            char stamp[32];
            // With the large step all events happen in one frame and carry that frame's time,
            // start + 10. With the small step each event carries its own place on the timeline,
            // which is a multiple of 0.25 and so falls on a frame.
            std::snprintf(stamp, sizeof stamp, "%.2f ", step > 1 ? start + step : start + t);
            expected.push_back(stamp + std::string(what));
        };
        at(0.75, "c done");
        at(1.0, "a done");
        at(1.0, "cb1");
        at(1.0, "b start");
        at(1.5, "d done");
        at(2.0, "b done");
        at(2.5, "cb2");
        at(2.5, "sequence done");
        EXPECT_EQ(events, expected);
        for (float v : {a.v, b.v, c.v, d.v})
            EXPECT_EQ(v, 1.0f);
    }
}

TEST_F(TweenTest, NestedTweensCaptureTheirStartWhenTheTimelineReachesThem)
{
    Value value;
    Tweens::NewSequence()
        .Append(Tweens::To(value.Get(), value.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::To(value.Get(), value.Set(), 3.0f, 1.0f).SetEase(Ease::Linear));
    Step(0.5);
    EXPECT_NEAR(value.v, 0.5f, 1e-5f);
    // The clock is now at 1.5: the first tween has ended at 1 and the second is halfway from 1 to
    // 3, which is 2. Had it read its start when it was made, at 0, it would be at 1.5.
    Step(1.0);
    EXPECT_NEAR(value.v, 2.0f, 1e-5f) << "the second tween starts from 1, where the first left it";
    Step(1.0);
    EXPECT_EQ(value.v, 3.0f);
}

TEST_F(TweenTest, KillByTargetStopsThoseTweensOnlyAndCanCompleteThem)
{
    int x = 0, y = 0; // only their addresses matter
    Value onX1, onX2, onY;
    int xCompleted = 0, yCompleted = 0, killed = 0;
    Tweens::To(onX1.Get(), onX1.Set(), 1.0f, 1.0f).SetTarget(&x).OnComplete([&] { ++xCompleted; });
    // One of the two tweens on x listens for completion and the other for the kill, to show that a
    // plain kill runs OnKill but not OnComplete.
    Tweens::To(onX2.Get(), onX2.Set(), 1.0f, 1.0f).SetTarget(&x).OnKill([&] { ++killed; });
    Tweens::To(onY.Get(), onY.Set(), 1.0f, 1.0f).SetTarget(&y).OnComplete([&] { ++yCompleted; });
    Step(0.5);
    EXPECT_TRUE(Tweens::IsTweening(&x));
    float frozen = onX1.v;
    // Kill returns how many tweens it stopped.
    EXPECT_EQ(Tweens::Kill(&x), 2);
    EXPECT_FALSE(Tweens::IsTweening(&x));
    Step(1.0);
    EXPECT_EQ(onX1.v, frozen);
    EXPECT_EQ(xCompleted, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(onY.v, 1.0f);
    EXPECT_EQ(yCompleted, 1);

    // Killing with completion jumps to the end first.
    Value jumped;
    bool done = false;
    // Ten seconds long and only 0.1 seconds in, so reaching 5 can come only from the kill and not
    // from the clock.
    Tweens::To(jumped.Get(), jumped.Set(), 5.0f, 10.0f).SetTarget(&x).OnComplete([&] { done = true; });
    Step(0.1);
    Tweens::Kill(&x, true);
    EXPECT_EQ(jumped.v, 5.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillingATargetInsideASequenceLeavesTheRestOfTheTimeline)
{
    int x = 0;
    Value onX, other;
    bool end = false;
    // The target belongs to the first nested tween alone, so the kill takes that one out and
    // leaves its neighbour and the sequence running.
    Tweens::NewSequence()
        .Append(Tweens::To(onX.Get(), onX.Set(), 1.0f, 1.0f).SetTarget(&x))
        .Join(Tweens::To(other.Get(), other.Set(), 1.0f, 1.0f))
        .AppendCallback([&] { end = true; });
    Step(0.5);
    float frozen = onX.v;
    EXPECT_EQ(Tweens::Kill(&x), 1);
    // This brings the timeline to 1.5, past the end of the joined tween and the callback at 1.
    Step(1.0);
    EXPECT_EQ(onX.v, frozen);
    EXPECT_EQ(other.v, 1.0f);
    EXPECT_TRUE(end);
}

namespace
{
struct Holder : engine::Behaviour
{
    float value = 0;
};
} // namespace

TEST_F(TweenTest, TweensOnADestroyedObjectStopWithoutTouchingIt)
{
    auto* object = engine::GameObject::Create("Doomed");
    auto* holder = object->AddComponent<Holder>();
    bool moved = false, valueDone = false, sequenceEnd = false;
    // No target is set here: the shortcut ties the tween to the transform by itself.
    Tweens::MoveTo(object->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { moved = true; });
    // These lambdas hold a bare pointer to the component, so SetTarget is what links the tween to
    // the component's life.
    Tweens::To([holder] { return holder->value; }, [holder](float v) { holder->value = v; }, 1.0f, 1.0f)
        .SetTarget(holder)
        .OnComplete([&] { valueDone = true; });
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveTo(object->transform(), {1, 1, 1}, 1.0f))
        .AppendCallback([&] { sequenceEnd = true; });
    Step(0.25);
    engine::GameObject::Destroy(object);
    Step(0.25); // removed at this frame's end; its memory goes with it
    // The clock reaches 1.5, when all three one-second animations would have ended had their
    // object lived.
    Step(1.0);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(valueDone);
    EXPECT_TRUE(sequenceEnd) << "the timeline itself goes on";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensButNotUnscaledOnes)
{
    Value scaled, unscaled;
    bool scaledCall = false, unscaledCall = false;
    Tweens::To(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // DelayedCall follows the game clock like a tween does, and SetUnscaled moves it to real time
    // in the same way.
    Tweens::DelayedCall(0.5f, [&] { scaledCall = true; });
    Tweens::DelayedCall(0.5f, [&] { unscaledCall = true; }).SetUnscaled();
    engine::Time::SetTimeScale(0);
    Step(0.5);
    Step(0.25);
    EXPECT_EQ(scaled.v, 0);
    EXPECT_FALSE(scaledCall);
    // Real time has advanced by 0.5 + 0.25 = 0.75 seconds while game time stood still.
    EXPECT_NEAR(unscaled.v, 0.75f, 1e-5f);
    EXPECT_TRUE(unscaledCall);

    engine::Time::SetTimeScale(2);
    // At double speed a quarter second of real time is half a second of game time, which brings
    // the scaled tween to 0.5 and fires its call. The unscaled tween gets just 0.25 and ends at 1.
    Step(0.25);
    EXPECT_NEAR(scaled.v, 0.5f, 1e-5f);
    EXPECT_TRUE(scaledCall);
    EXPECT_EQ(unscaled.v, 1.0f);
}

TEST_F(TweenTest, DelayLoopsAndYoyo)
{
    // The start value is read when the delay is over.
    Value delayed;
    Tweens::To(delayed.Get(), delayed.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    // Changed in the middle of the delay: the tween must run from 4 to 10 and be at 7 halfway. A
    // start read at creation would give 5.
    delayed.v = 4;
    Step(0.25);
    EXPECT_EQ(delayed.v, 4);
    Step(0.5);
    EXPECT_NEAR(delayed.v, 7.0f, 1e-5f);

    Value looped;
    int steps = 0, completions = 0;
    Tweens::To(looped.Get(), looped.Set(), 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    Value yoyo;
    Tweens::To(yoyo.Get(), yoyo.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    // One full loop and a quarter of the next: the restarting tween is at 0.25, the yoyo has
    // turned and is at 1 - 0.25 = 0.75.
    Step(1.25);
    EXPECT_NEAR(looped.v, 0.25f, 1e-5f) << "a new loop starts over";
    EXPECT_NEAR(yoyo.v, 0.75f, 1e-5f) << "the second loop plays back";
    EXPECT_EQ(steps, 1);
    // One long frame crosses the remaining loop ends, and each still reports its step, while
    // completion is reported once. The yoyo finishes at 0 because its second and last loop runs
    // backwards.
    Step(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(looped.v, 1.0f);
    EXPECT_EQ(yoyo.v, 0.0f);

    Value endless;
    auto forever = Tweens::To(endless.Get(), endless.Set(), 1.0f, 0.5f).SetLoops(-1);
    Step(100);
    EXPECT_TRUE(forever.IsActive());
    // 100 seconds at 0.5 seconds a loop make 200 loops, all counted within one frame.
    EXPECT_EQ(forever.CompletedLoops(), 200);
    // An endless tween does not end by itself, so it has to be killed before the count can drop to
    // 0.
    forever.Kill();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TransformShortcuts)
{
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 2};
    auto* child = engine::GameObject::Create("Child", parent);
    // MoveTo takes a world position. Under a parent at x = 10 with scale 2, the world point (0, 2,
    // 0) is ((0 - 10) / 2, 2 / 2, 0) = (-5, 1, 0) in local terms.
    Tweens::MoveTo(child->transform(), {0, 2, 0}, 1.0f);
    auto* turned = engine::GameObject::Create("Turned");
    Tweens::ScaleTo(turned->transform(), 3.0f, 1.0f);
    Tweens::RotateTo(turned->transform(), {0, 90, 0}, 1.0f);
    Step(0.5);
    EXPECT_LT(turned->transform().localScale.x, 3.0f);
    Step(0.5);
    ExpectNear(child->transform().position(), {0, 2, 0});
    ExpectNear(child->transform().localPosition, {-5, 1, 0});
    ExpectNear(turned->transform().localScale, {3, 3, 3});
    ExpectNear(turned->transform().forward(), {1, 0, 0});

    auto* other = engine::GameObject::Create("Other");
    Tweens::LocalMoveTo(other->transform(), {1, 2, 3}, 0.5f).SetRelative();
    // Set after the tween is made but before its first frame, and still used as the start: (1, 1,
    // 1) + (1, 2, 3) = (2, 3, 4).
    other->transform().localPosition = {1, 1, 1};
    Step(0.5);
    ExpectNear(other->transform().localPosition, {2, 3, 4});
    EXPECT_EQ(Tweens::Kill(&other->transform()), 0) << "already done";
}

TEST_F(TweenTest, PunchSwingsOutAndSettlesWhereItStarted)
{
    struct Case
    {
        int vibrato;
        float elasticity;
    };
    // The cases cover no vibration, a lively swing with full elasticity, no elasticity, and a mix
    // of both.
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{5, 0}, Case{3, 0.5f}})
    {
        SCOPED_TRACE(c.vibrato);
        auto* block = engine::GameObject::Create("Block");
        block->transform().localPosition = {1, 0, 0};
        bool done = false;
        Tweens::PunchPosition(block->transform(), {0, 2, 0}, 1.0f, c.vibrato, c.elasticity)
            .OnComplete([&] { done = true; });
        float highest = 0, lowest = 0;
        // A hundred frames of 0.01 seconds cover the one-second punch finely enough to catch its
        // peak within the tolerance below.
        for (int frame = 0; frame < 100; ++frame)
        {
            Step(0.01);
            float y = block->transform().localPosition.y;
            highest = std::max(highest, y);
            lowest = std::min(lowest, y);
            // The punch has no x part, so x must keep its resting value throughout.
            EXPECT_NEAR(block->transform().localPosition.x, 1.0f, 1e-5f);
        }
        EXPECT_TRUE(done);
        ExpectNear(block->transform().localPosition, {1, 0, 0});
        EXPECT_NEAR(highest, 2.0f, 0.05f);
        // Without elasticity the block returns to its resting height but does not pass it; with
        // elasticity and some vibrato it swings to the other side.
        if (c.elasticity == 0)
        {
            EXPECT_GE(lowest, -1e-5f);
        }
        else if (c.vibrato > 0)
        {
            EXPECT_LT(lowest, -0.1f);
        }
    }
}

TEST_F(TweenTest, FromJumpsAtOnceAndPlaysBack)
{
    Value value{3};
    Tweens::To(value.Get(), value.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).From();
    // The jump happens inside From, before any frame. The tween then runs from 10 back to the old
    // value 3, so halfway it is at 6.5.
    EXPECT_EQ(value.v, 10.0f);
    Step(0.5);
    EXPECT_NEAR(value.v, 6.5f, 1e-5f);

    Value other;
    // Given a value, From replaces only the start: the tween runs from -1 to its target 1 and is
    // at 0 halfway.
    Tweens::To(other.Get(), other.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).From(-1.0f);
    EXPECT_EQ(other.v, -1.0f);
    Step(0.5);
    EXPECT_NEAR(other.v, 0.0f, 1e-5f);
}

TEST_F(TweenTest, CallbacksThatThrowKillOrAddTweensAreSafe)
{
    engine::ScopedLogCapture log;
    Value value;
    bool completed = false;
    Tweens::To(value.Get(), value.Set(), 1.0f, 1.0f)
        .OnUpdate([] { throw std::runtime_error("broken listener"); })
        .OnComplete([&] { completed = true; });
    Step(1.0);
    // A failing listener is logged but does not stop its tween, unlike a failing setter further
    // down.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("Tween callback failed: broken listener", engine::LogLevel::Exception));

    // A tween that kills itself and every other tween while they run, and starts a new one.
    Value a, b, c;
    // Declared before the tween is built, because the callback refers to it by reference and first
    // runs in a later Step.
    engine::Tween self;
    self = Tweens::To(a.Get(), a.Set(), 1.0f, 1.0f)
               .OnUpdate(
                   [&]
                   {
                       self.Kill(true);
                       Tweens::KillAll();
                       // Made after KillAll, so it survives. As it is born during a frame it
                       // counts from the next one, and is at 0.5 after the second Step.
                       Tweens::To(c.Get(), c.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
                   });
    Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f);
    Step(0.5);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(b.v, 0) << "killed before its turn in the same frame";
    Step(0.5);
    EXPECT_NEAR(c.v, 0.5f, 1e-5f);

    // A setter that throws ends its tween with a log.
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("no setter"); }, 1.0f, 1.0f);
    Step(0.1);
    EXPECT_TRUE(log.Contains("Tween failed and was killed: no setter", engine::LogLevel::Exception));
}

TEST_F(TweenTest, RewindAndRestartAKeptTween)
{
    Value value;
    int completions = 0;
    auto tween = Tweens::To(value.Get(), value.Set(), 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetAutoKill(false)
                     .OnComplete([&] { ++completions; });
    Step(1.0);
    // With auto-kill off a finished tween is complete and active at once, which is what lets it be
    // rewound.
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    tween.Rewind();
    EXPECT_EQ(value.v, 0);
    Step(0.5);
    EXPECT_EQ(value.v, 0) << "rewound tweens wait paused";
    tween.Restart();
    Step(0.5);
    EXPECT_NEAR(value.v, 0.5f, 1e-5f);
    Step(0.5);
    EXPECT_EQ(completions, 2);

    // Sequences rewind their nested tweens, latest first.
    Value shared;
    auto sequence = Tweens::NewSequence().SetAutoKill(false);
    sequence.Append(Tweens::To(shared.Get(), shared.Set(), 1.0f, 1.0f))
        .Append(Tweens::To(shared.Get(), shared.Set(), 2.0f, 1.0f));
    Step(2.0);
    EXPECT_EQ(shared.v, 2.0f);
    // Undoing the second tween puts back 1, then undoing the first puts back 0. In the opposite
    // order the value would be left at 1.
    sequence.Rewind();
    EXPECT_EQ(shared.v, 0.0f);
}

TEST_F(TweenTest, SequencesRefuseChangesOnceRunningAndRestartLoops)
{
    engine::ScopedLogCapture log;
    Value value;
    int rounds = 0;
    auto sequence = Tweens::NewSequence();
    sequence.Append(Tweens::To(value.Get(), value.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++rounds; })
        .SetLoops(3);
    Step(0.5);
    // The sequence has already played half a second, so this call is refused with a logged error
    // and the duration stays at 1.
    sequence.AppendInterval(5);
    EXPECT_TRUE(log.Contains("cannot be changed", engine::LogLevel::Error));
    // Passing false leaves the loops out, so this is the length of one round and not of three.
    EXPECT_FLOAT_EQ(sequence.Duration(false), 1.0f);
    Step(1.0);
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(value.v, 0.5f, 1e-5f) << "the second round starts over from the start value";
    // The clock goes from 1.5 to 3.5, past the round ends at 2 and 3, so the callback runs twice
    // in this one frame.
    Step(2.0);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(sequence.IsActive());

    // A tween that already runs on its own cannot join a sequence.
    auto running = Tweens::To(value.Get(), value.Set(), 1.0f, 1.0f);
    // One frame is enough for the tween to count as running on its own; Append then rejects it and
    // leaves it playing.
    Step(0.1);
    Tweens::NewSequence().Append(running);
    EXPECT_TRUE(log.Contains("only a new tween", engine::LogLevel::Error));
    EXPECT_TRUE(running.IsActive());
}
