/*
 * Drives a scene change to its end and checks what runs, in which order, and how the screen
 * history moves. The scene tests open the loading scene with the target on top, register callbacks
 * or event handlers, call FinishLoading and step frames until its task completes. Handlers append
 * to local vectors captured by reference, so one comparison checks both order and count. The
 * loader is reached through static calls, so the flag and the pending callbacks it reports must be
 * settled again when a change ends.
 */
#include "ShellTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "ql-manager/QLManager.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/IAnalytics.h"
#include "support/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::SceneLoader;

// Both scenes are registered with empty build functions, so a change here exercises the loader and
// the scene manager without any scene content.
class SceneLoaderTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Engine().Scenes().Register(
            SceneLoader::LoadScreenScene, [](engine::Scene&) {}, 1);
        Engine().Scenes().Register(
            "Museum", [](engine::Scene&) {}, 1);
    }
    // The loading scene open under the target, as the loading screen leaves it before finishing.
    void OpenLoadScreenAndTarget()
    {
        Engine().Scenes().LoadSceneAsync(SceneLoader::LoadScreenScene);
        // Additive, because a single load would close the loading scene that FinishLoading has to
        // unload.
        Engine().Scenes().LoadSceneAsync("Museum", engine::LoadSceneMode::Additive);
        // Loads complete over frames, so the target is looked up by name until it appears.
        RunUntil([&] { return Engine().Scenes().GetSceneByName("Museum") != nullptr; });
    }
};

TEST_F(SceneLoaderTest, CallbacksRunOnceAfterTheUnloadAndBeforeTheSceneLoadedEvent)
{
    OpenLoadScreenAndTarget();
    std::vector<std::string> order;
    SceneLoader::AddLoadingFinishedCallback(
        [&]
        {
            // The lookup turns the order into text: were the loading scene still open, the longer
            // string would be recorded and the comparison below would fail.
            order.push_back(Engine().Scenes().GetSceneByName("LoadScreen") ? "callback, loading scene open"
                                                                           : "callback");
            // Queued while the callbacks run: still part of this change, not lost.
            SceneLoader::AddLoadingFinishedCallback([&] { order.push_back("late callback"); });
        });
    auto subscription = SceneLoader::OnSceneLoaded().Subscribe(
        [&](const std::string& scene)
        { order.push_back("loaded " + scene + (SceneLoader::IsLoadingScene() ? " (still loading)" : "")); });
    // A change is in progress, so registering the callback must only queue it.
    EXPECT_TRUE(order.empty());

    auto finish = SceneLoader::FinishLoading();
    ASSERT_TRUE(RunUntil([&] { return finish.IsCompleted(); }));
    EXPECT_TRUE(finish.IsCompletedSuccessfully());
    // The first callback queues the second, which runs before the event; the suffix on the last
    // entry shows that the loading flag is still set while handlers run.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "late callback", "loaded Museum (still loading)"}));
    EXPECT_FALSE(SceneLoader::IsLoadingScene());
    EXPECT_EQ(SceneLoader::PendingCallbackCount(), 0u);

    // Outside a change a callback runs at once.
    bool ranAtOnce = false;
    SceneLoader::AddLoadingFinishedCallback([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(SceneLoaderTest, SceneLoadedNamesTheAskedSceneAndLoadSceneGoesThroughTheLoadingScene)
{
    std::vector<std::string> loaded;
    auto subscription =
        SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { loaded.push_back(scene); });
    OpenLoadScreenAndTarget();
    auto first = SceneLoader::FinishLoading();
    RunUntil([&] { return first.IsCompleted(); });

    SceneLoader::LoadScene("Digsite");
    // Flag and target name are checked before any frame is stepped: LoadScene must set both at
    // once.
    EXPECT_TRUE(SceneLoader::IsLoadingScene());
    EXPECT_EQ(SceneLoader::NextScene(), "Digsite");
    RunUntil([&] { return Engine().Scenes().GetSceneByName("LoadScreen") != nullptr; });
    EXPECT_EQ(Engine().Scenes().GetSceneByName("Museum"), nullptr) << "a single load closes the other scenes";
    auto second = SceneLoader::FinishLoading();
    RunUntil([&] { return second.IsCompleted(); });
    // The fixture registers no Digsite scene, yet the second event carries that name: it reports
    // the scene asked for.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Museum", "Digsite"}));
}

TEST_F(SceneLoaderTest, AFailingCallbackIsLoggedAndTheOthersAndTheSceneLoadedEventStillRun)
{
    OpenLoadScreenAndTarget();
    std::vector<std::string> order;
    // The capture has to exist before FinishLoading, since the callback throws during that change.
    engine::ScopedLogCapture log;
    // The throwing callback is queued first, so the second one is recorded only if the loader
    // carries on after the exception.
    SceneLoader::AddLoadingFinishedCallback([] { throw std::runtime_error("broken callback"); });
    SceneLoader::AddLoadingFinishedCallback([&] { order.push_back("second callback"); });
    auto subscription =
        SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { order.push_back("loaded " + scene); });
    auto finish = SceneLoader::FinishLoading();
    ASSERT_TRUE(RunUntil([&] { return finish.IsCompleted(); }));
    // The exception ends in the log and does not fail the task.
    EXPECT_TRUE(finish.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("broken callback", engine::LogLevel::Error));
    EXPECT_EQ(order, (std::vector<std::string>{"second callback", "loaded Museum"}));
    EXPECT_FALSE(SceneLoader::IsLoadingScene());
    // A loading flag left set by the failure would queue this callback instead of running it.
    bool ranAtOnce = false;
    SceneLoader::AddLoadingFinishedCallback([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(SceneLoaderTest, ACallbackQueuedFromTheSceneLoadedEventRunsInThatChange)
{
    OpenLoadScreenAndTarget();
    int ran = 0;
    bool loadingWhenRun = false;
    auto subscription = SceneLoader::OnSceneLoaded().Subscribe(
        [&](const std::string&)
        {
            // The event comes after the waiting callbacks have run, so the loader must look at its
            // queue once more before it clears the flag.
            SceneLoader::AddLoadingFinishedCallback(
                [&]
                {
                    ++ran;
                    loadingWhenRun = SceneLoader::IsLoadingScene();
                });
        });
    auto finish = SceneLoader::FinishLoading();
    ASSERT_TRUE(RunUntil([&] { return finish.IsCompleted(); }));
    EXPECT_EQ(ran, 1) << "not held for the next scene change";
    EXPECT_TRUE(loadingWhenRun) << "still part of the change";
    EXPECT_FALSE(SceneLoader::IsLoadingScene());
    EXPECT_EQ(SceneLoader::PendingCallbackCount(), 0u);
}

TEST_F(SceneLoaderTest, ScreenHistoryShiftsAndReportsOnlyRealChanges)
{
    auto* screens = Cretavale::ScreenStateController::Instance();
    screens->ChangeScreen("Early");
    EXPECT_FALSE(screens->GetCurrentScreen()) << "dropped before analytics exists";

    auto analytics = std::make_shared<testing_support::RecordingAnalytics>();
    // A reference, so calls recorded later show up in it too.
    const auto& sent = analytics->calls;
    ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    screens->ChangeScreen("A");
    screens->ChangeScreen("B");
    screens->ChangeScreen("C");
    // Repeating C and passing an empty name must neither send anything nor shift the history, so
    // the count is taken just before them.
    size_t sentBefore = sent.size();
    screens->ChangeScreen("C");
    screens->ChangeScreen("");
    EXPECT_EQ(sent.size(), sentBefore);
    EXPECT_EQ(screens->GetCurrentScreen(), "C");
    EXPECT_EQ(screens->GetPreviousScreen(), "B");
    EXPECT_EQ(screens->GetSecondPreviousScreen(), "A");
    // Only the last four calls are compared, those for the change from B to C. After A, B, C the
    // current screen is C, with B and A behind it.
    EXPECT_EQ(std::vector<std::string>(sent.end() - 4, sent.end()),
              (std::vector<std::string>{"screen C", "property current_screen=C", "property screen_previous1=B",
                                        "property screen_previous2=A"}));

    screens->ReturnToLastScreen();
    // Going back from C makes B current and C previous: the screen being left enters the history
    // as in a forward change.
    EXPECT_EQ(screens->GetCurrentScreen(), "B");
    EXPECT_EQ(screens->GetPreviousScreen(), "C");
}

} // namespace
