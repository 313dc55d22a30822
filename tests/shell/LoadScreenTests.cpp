/*
 * Drives the loading screen through whole scene changes and reads it the way a player sees it, by
 * the fill of its bar, its texts and its buttons. The first start takes the bar through the
 * percentages of the boot steps and then into the home scene; later changes go through the scene
 * loader alone, which waits for the load tasks a scene adds. Boot failures are injected through a
 * hook that sees each boot row and throws on the chosen one. Most waits are bounded by a condition
 * checked between frames, so the assertion after a wait tells whether it was met.
 */
#include "ShellTestSupport.h"
#include "digsite/DemoVisit.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "shell/GameScenes.h"
#include "shell/LoadScreen.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::GameInitialization;
using Cretavale::SceneLoader;
using engine::ui::UiQuery;

// Widgets are looked up by their path under the canvas, so renaming or moving one in the loading
// screen breaks these helpers.
class LoadScreenTest : public shelltest::ShellTest
{
protected:
    Cretavale::LoadScreen* Screen() const { return engine::FindObjectOfType<Cretavale::LoadScreen>(); }
    // Percent, from a fill of 0 to 1. Gives -1 when there is no bar, which no real fill gives, so
    // a missing screen is not taken for an empty bar.
    float Bar() const
    {
        auto* bar = UiQuery::FindWidget<engine::ui::Image>("LoadScreenCanvas/LoadBarBackground/LoadBar");
        return bar ? bar->fillAmount() * 100.0f : -1.0f;
    }
    std::string ProgressText() const
    {
        auto* text = UiQuery::FindWidget<engine::ui::Text>("LoadScreenCanvas/ProgressText");
        return text ? text->text() : "";
    }
    bool Loaded() const { return !SceneLoader::IsLoadingScene(); }

    // Runs the first start to the home scene and returns the bar values seen at the end of each frame.
    std::vector<float> StartToHome()
    {
        // The result of the wait below is not reported, so callers assert Loaded() themselves
        // before trusting these values.
        std::vector<float> bars;
        Cretavale::StartGame(Engine());
        RunUntil(
            [&]
            {
                // Frames without a loading screen are skipped; they would add -1 to the list and
                // break the check that the bar never goes back.
                if (Screen())
                    bars.push_back(Bar());
                return Loaded();
            });
        return bars;
    }
};

TEST_F(LoadScreenTest, FirstStartFollowsTheStartThenLoadsTheHomeScene)
{
    std::vector<std::string> loaded;
    // Subscribed before the start so that the first load is caught. The comparison with a
    // one-entry list below also shows that the event comes once, and not for the loading screen's
    // own scene.
    auto subscription =
        SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { loaded.push_back(scene); });
    auto bars = StartToHome();
    ASSERT_TRUE(Loaded());
    EXPECT_TRUE(GameInitialization::Initialized().IsCompletedSuccessfully());
    EXPECT_EQ(loaded, std::vector<std::string>{"Museum"});
    EXPECT_EQ(Engine().Scenes().GetSceneByName("LoadScreen"), nullptr);
    ASSERT_NE(Engine().Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(Engine().Scenes().GetActiveScene()->name(), "Museum");
    EXPECT_TRUE(SceneLoader::FirstLoad());

    // The bar never goes back and ends full. Several steps of the start can end in one frame, so the frames see
    // a subset of its values; the scene load then moves on from the last value shown.
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.front(), 0.0f);
    EXPECT_EQ(bars.back(), 100.0f);
    EXPECT_NE(std::find(bars.begin(), bars.end(), 10.0f), bars.end());
    // Equal neighbours are allowed, as a frame may pass without progress.
    for (size_t i = 1; i < bars.size(); ++i)
        EXPECT_GE(bars[i], bars[i - 1]) << "frame " << i;
    // Unlike the bar values sampled per frame, this record must match entry for entry. A boot step
    // added, moved or given another percentage has to be changed here too.
    EXPECT_EQ(LoadingPercentages(),
              (std::vector<std::string>{"10",   "12",   "22",   "24",   "30",   "35",   "40",   "42",   "47",   "50",
                                        "50.1", "50.2", "50.3", "50.4", "50.5", "50.6", "50.7", "50.8", "52",   "60",
                                        "61",   "62",   "63",   "64",   "65",   "66",   "67",   "68",   "70",   "80",   "100"}));
}

TEST_F(LoadScreenTest, AFailedStartKeepsTheBarAndShowsTheErrorWithAQuitButton)
{
    // The second function runs for each boot row, and throwing from it makes that row fail. It has
    // to be in place before StartGame.
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       if (row.what == "key-value store")
                                           throw std::runtime_error("database is locked");
                                   }});
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return GameInitialization::FailureMessage().has_value(); }));
    // The extra frames show that the state holds: the bar must still stand at 30 and the panel
    // must still be up some time after the failure.
    RunFrames(10);

    EXPECT_FLOAT_EQ(Bar(), 30.0f);
    EXPECT_EQ(ProgressText(), "30%");
    auto* panel = UiQuery::Find("LoadScreenCanvas/ErrorPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Player-facing words; the step's inner name and the error stay in the log and the crash log.
    EXPECT_EQ(UiQuery::FindWidget<engine::ui::Text>("LoadScreenCanvas/ErrorPanel/ErrorText")->text(),
              "Your saved game could not be opened.\nDetails are in crash.log in the game's data folder.");
    // One failure yields two texts: this message keeps the row's name and the exception's words,
    // which the panel's text above leaves out.
    EXPECT_EQ(*GameInitialization::FailureMessage(), "The game could not start (key-value store): database is locked");

    bool quit = false;
    auto quitting = engine::Application::quitting().Subscribe([&] { quit = true; });
    auto* quitButton = UiQuery::Find("LoadScreenCanvas/ErrorPanel/QuitButton");
    ASSERT_NE(quitButton, nullptr);
    // The press must both reach the button, which is the returned value, and lead to the quitting
    // event, which sets the flag.
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(*quitButton));
    EXPECT_TRUE(quit);
}

TEST_F(LoadScreenTest, AFailureBeforeTheLanguageIsKnownIsShownInEnglishPlayerWords)
{
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       // This row fails with a different kind of problem than the
                                       // key-value store, and the panel's advice differs with it.
                                       if (row.what == "remote configuration")
                                           throw std::runtime_error("a defaults file is not a JSON object");
                                   }});
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return GameInitialization::FailureMessage().has_value(); }));
    RunFrames(10);
    EXPECT_EQ(UiQuery::FindWidget<engine::ui::Text>("LoadScreenCanvas/ErrorPanel/ErrorText")->text(),
              "A file the game needs is missing or damaged. Reinstalling the game may help.\n"
              "Details are in crash.log in the game's data folder.");
}

TEST_F(LoadScreenTest, LoadTasksMoveTheBarFromNinetyThenTheChangeEndsInOrder)
{
    StartToHome();
    ASSERT_TRUE(Loaded());

    // One task each for the three ways to end: a result, an exception and a cancellation. All
    // three must count as done.
    std::vector<engine::CompletionSource<void>> tasks(3);
    engine::CompletionSource<void> late;
    Engine().Scenes().Register("Digsite",
                               [&](engine::Scene&)
                               {
                                   // The tasks are added while the scene is being built, early
                                   // enough to be in the count that the bar's last tenth is
                                   // divided by.
                                   for (auto& task : tasks)
                                       SceneLoader::AddLoadTask(task.GetTask());
                               });
    std::vector<std::string> order;
    SceneLoader::AddLoadingFinishedCallback([] {}); // runs at once: no change in progress
    SceneLoader::LoadScene("Digsite");
    SceneLoader::AddLoadingFinishedCallback([&] { order.push_back("callback"); });
    // An entry gets the suffix if the loading flag is already down when the event fires. The plain
    // "loaded Digsite" expected at the end thus proves the order: callbacks, then the event, then
    // the flag.
    auto subscription = SceneLoader::OnSceneLoaded().Subscribe(
        [&](const std::string& scene)
        { order.push_back("loaded " + scene + (SceneLoader::IsLoadingScene() ? "" : " after the flag")); });

    ASSERT_TRUE(RunUntil([&] { return Screen() && Bar() == 90.0f; }));
    EXPECT_FALSE(SceneLoader::FirstLoad() && !Screen()) << "the loading screen is up again";
    // Added after the count was taken: it cannot end the wait.
    SceneLoader::AddLoadTask(late.GetTask());
    Step();
    EXPECT_FLOAT_EQ(Bar(), 90.0f);

    tasks[0].SetResult();
    Step();
    // Each of the three tasks is worth a third of the last 10 percent: 93.33 after one, 96.67
    // after two.
    EXPECT_NEAR(Bar(), 90.0f + 10.0f / 3.0f, 1e-4);
    // A failed task moves the bar on like a finished one, so a broken load cannot hold the player
    // on this screen.
    tasks[1].SetException(std::make_exception_ptr(std::runtime_error("failed load")));
    Step();
    EXPECT_NEAR(Bar(), 90.0f + 20.0f / 3.0f, 1e-4);
    // With one task still open, neither the callback nor the event may have run.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(SceneLoader::IsLoadingScene());

    // The third counted task ends the wait although the late one is never completed.
    tasks[2].SetCanceled();
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "loaded Digsite"}));
    EXPECT_EQ(Engine().Scenes().GetActiveScene()->name(), "Digsite");
    // The list is emptied by the end of the change, the late task included, so it cannot hold up
    // the next one.
    EXPECT_TRUE(SceneLoader::LoadTasks().empty());
}

TEST_F(LoadScreenTest, TheDigBuildsTheVisitTheMapLeftAndWithoutOneGoesBackToTheMuseum)
{
    StartToHome();
    ASSERT_TRUE(Loaded());
    // The fixed seed makes the generated visit the same on each run.
    engine::Random random(7);
    // A reference to the shared expedition data, not a copy: assigning to it here and resetting it
    // further down change what the dig scene finds.
    auto& visit = Cretavale::Expedition::ExpeditionModel::CurrentExpeditionData();
    visit = Cretavale::Digsite::MakeVisitFromBalance(0, random);
    ASSERT_TRUE(visit.has_value());

    SceneLoader::LoadScene("Digsite");
    // The scene's name is part of the condition because the loading flag alone does not tell which
    // scene came up.
    ASSERT_TRUE(RunUntil([&] { return Loaded() && Engine().Scenes().GetActiveScene()->name() == "Digsite"; }));
    auto* dig = engine::FindObjectOfType<Cretavale::Digsite::DigsiteController>();
    ASSERT_NE(dig, nullptr);
    ASSERT_NE(dig->Generator(), nullptr) << "the grid stands once the scene shows";
    int blocks = 0;
    // A grid slot may be without a block, so the test counts the filled ones and asks only for
    // more than none.
    for (const auto& slot : dig->Generator()->Grid())
        blocks += slot.block != nullptr;
    EXPECT_GT(blocks, 0);

    // Asks for the same scene again, now with the shared visit empty; the change has to end in the
    // museum instead.
    visit.reset();
    SceneLoader::LoadScene("Digsite");
    EXPECT_TRUE(RunUntil([&] { return Loaded() && Engine().Scenes().GetActiveScene()->name() == "Museum"; }));
}

TEST_F(LoadScreenTest, FirstVisualOnTheFirstLoadingScreenOnlyAndTheTextFloors)
{
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([&] { return Screen() != nullptr; }));
    EXPECT_TRUE(UiQuery::Find("LoadScreenCanvas/FirstLoadingScreen")->activeSelf());
    EXPECT_FALSE(UiQuery::Find("LoadScreenCanvas/RegularLoadingScreen")->activeSelf());
    EXPECT_EQ(UiQuery::FindWidget<engine::ui::Text>("LoadScreenCanvas/VersionText")->text(),
              engine::Application::version());

    // A value just under full tells flooring from rounding: rounded, the text would read 100%
    // before the load is done, while the bar keeps the exact 99.9.
    Screen()->SetLoadAmount(99.9f);
    EXPECT_EQ(ProgressText(), "99%");
    EXPECT_FLOAT_EQ(Bar(), 99.9f);

    RunUntil([&] { return Loaded(); });
    ASSERT_TRUE(Loaded());
    // Loading the scene that is already active still brings up the loading screen, this time with
    // the regular visual.
    SceneLoader::LoadScene("Museum");
    ASSERT_TRUE(RunUntil([&] { return Screen() != nullptr; }));
    EXPECT_FALSE(UiQuery::Find("LoadScreenCanvas/FirstLoadingScreen")->activeSelf());
    EXPECT_TRUE(UiQuery::Find("LoadScreenCanvas/RegularLoadingScreen")->activeSelf());
}

} // namespace
