/*
 * Checks that coroutines can wait on polled conditions, yield instructions and engine operations,
 * and that each wait ends in the right state. Tests start a wait, advance the engine by hand with
 * fixed frame times, and read the task's state. Failure paths count as much as success:
 * cancellation, a throwing check and a destroyed helper object must all end the wait instead of
 * leaving it pending.
 */
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "framework/async-tools/ConditionalAwaiter.h"
#include "framework/async-tools/YieldInstructionAwaiterComponent.h"
#include "support/TestEngine.h"

using namespace QuillGames::AsyncTools;

namespace
{
// Takes the awaiter by value so that it lives in the coroutine frame for the whole wait. The
// result is the unscaled time at which the wait was released.
engine::Task<double> AwaitCondition(ConditionalAwaiter awaiter)
{
    co_await awaiter;
    co_return engine::Time::unscaledTime();
}
} // namespace

class AsyncToolsTest : public testing_support::EngineTest
{
};

TEST_F(AsyncToolsTest, ConditionAlreadyTrueContinuesAtOnce)
{
    auto task = AwaitCondition(ConditionalAwaiter([] { return true; }, 100));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AsyncToolsTest, ReleasesAtTheFirstCheckAfterTheConditionHolds)
{
    int checks = 0;
    // Frames last 0.05 s and checks are 100 ms apart. The condition first holds at 0.25, between
    // the checks at 0.2 and 0.3, so the release comes at 0.3. The 1e-9 absorbs rounding in the
    // summed frame times.
    auto task = AwaitCondition(ConditionalAwaiter(
        [&] {
            ++checks;
            return engine::Time::unscaledTime() >= 0.25 - 1e-9;
        },
        100));
    Engine().RunUntil([&] { return task.IsCompleted(); }, 100, 0.05);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_NEAR(task.Result(), 0.3, 1e-9);
}

TEST_F(AsyncToolsTest, CancellationAndThrowingChecksReachTheAwaiter)
{
    engine::CancellationSource cancel;
    auto cancelled = AwaitCondition(ConditionalAwaiter([] { return false; }, cancel.Token(), 100));
    auto broken = AwaitCondition(ConditionalAwaiter(
        [] {
            // Returns false at first so that the exception is raised by a repeated check, while
            // the task is already suspended.
            if (engine::Time::frameCount() > 2)
                throw std::runtime_error("check failed");
            return false;
        },
        100));
    Step(0.1);
    cancel.Cancel();
    Engine().RunFrames(5, 0.1);
    EXPECT_TRUE(cancelled.IsCanceled());
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
}

TEST_F(AsyncToolsTest, EndOfFrameWaitResumesAfterTheFrameAndRemovesItsObject)
{
    auto wait = YieldInstructionExtension::GetAwaiter(engine::YieldInstruction::ForEndOfFrame());
    EXPECT_EQ(engine::FindObjectsOfType<YieldInstructionAwaiterComponent>().size(), 1u);
    Step();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    // The wait completes in the first step, but its helper object is only required to be gone
    // after a second one.
    Step();
    EXPECT_TRUE(engine::FindObjectsOfType<YieldInstructionAwaiterComponent>().empty());
}

TEST_F(AsyncToolsTest, WaitWhoseObjectIsDestroyedEndsCancelledInsteadOfNever)
{
    // 100 seconds is far beyond the single step below, so only the destruction of the object can
    // end this wait.
    auto wait = YieldInstructionExtension::GetAwaiter(engine::YieldInstruction::ForSeconds(100));
    auto found = engine::FindObjectsOfType<YieldInstructionAwaiterComponent>();
    ASSERT_EQ(found.size(), 1u);
    engine::GameObject::Destroy(&found.front()->gameObject());
    Step();
    EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(AsyncToolsTest, EngineOperationAwaiterResumesWhenItCompletes)
{
    Engine().Scenes().Register("Any", [](engine::Scene&) {});
    auto operation = Engine().Scenes().LoadSceneAsync("Any", engine::LoadSceneMode::Additive);
    auto task = ExtensionMethods::GetAwaiter(operation.get());
    Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}
