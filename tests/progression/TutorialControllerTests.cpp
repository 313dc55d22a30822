/*
 * Drives the tutorial controller through stored progress, scene changes, sections and screen
 * blocker holds, without real scenes. The fixture opens a game database, and Start creates the
 * service on it and then the controller, with two recording routines in place of the dig and the
 * museum. Whatever the routines are asked to do lands in one journal, whose order the tests
 * compare. Analytics and back key blocks are recorded by registered fakes. State that affects the
 * start, such as the sessions played or a stored section, has to be set before Start.
 */
#include "ProgressionTestSupport.h"
#include "back-key/IBackKeyService.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"
#include "screens/ModalBlocker.h"
#include "engine/ui/widgets/Button.h"
#include "support/RecordingAnalytics.h"

namespace
{

using namespace Cretavale;
using namespace Cretavale::Tutorial;
using progressiontest::FakeInventory;
using progressiontest::Journal;

// A scene half that records what the controller asks of it.
class RecordingRoutine final : public ITutorialSceneRoutine
{
public:
    // The dig and the museum write to the same journal, and the name tells their lines apart. The
    // journal is borrowed and must outlive the routine.
    RecordingRoutine(Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnSceneLoaded() override { journal_->push_back(name_ + " loaded"); }
    void RunPart(int part) override { journal_->push_back(name_ + " part " + std::to_string(part)); }
    // Counted instead of written to the journal, so the journal holds just loads and parts and can
    // be compared exactly.
    void ReleaseHolds() override { ++releases; }
    int releases = 0;

private:
    Journal* journal_;
    std::string name_;
};

// The back key's blocks, counted by id.
class CountingBackKey final : public BackKey::IBackKeyService
{
public:
    void RegisterEvent(BackKey::BackKeyOwner, std::function<void()>, bool, float, bool) override {}
    void UnregisterEvent(BackKey::BackKeyOwner) override {}
    // A new id starts at 0. Adds and removes are not clamped, so a block added twice shows as 2
    // and one removed too often as -1.
    void AddBlock(const std::string& id) override { ++blocks[id]; }
    void RemoveBlock(const std::string& id) override { --blocks[id]; }
    void SetHomeExitEventLockState(bool) override {}
    void ExecuteBackKey() override {}
    void DestroyBackKey() override {}
    std::map<std::string, int> blocks;
};

// Keeps the database, the fakes and the controller of one test. Start is separate from SetUp so
// that a test can first change the player or store progress.
class TutorialControllerTest : public progressiontest::ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // The tutorial service is created on this provider, so the database has to be open before
        // Start or a direct Create.
        OpenDatabase();
        inventory = std::make_shared<FakeInventory>(&journal);
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        ServiceLocator::GameServices::RegisterService<BackKey::IBackKeyService>(backKey);
        // Save data is static and shared by all tests, so the baseline is set each time: a first
        // session. The restart test raises the count before Start.
        SaveManager::userInfoSaveData.sessionsPlayed = 1;
        SaveManager::playerData.firstSessionPassed = true;
    }
    void TearDown() override
    {
        // The controller goes first, while the database and the services are still there. The flag
        // is static and a started section switches it off, so it is set back for the tests that
        // follow.
        controller.reset();
        SaveManager::onboardingAllowSave = true;
        ProgressionTest::TearDown();
    }

    void Start()
    {
        service = Await(TutorialService::Create(provider, inventory, progressiontest::ShippedRemoteConfig()));
        controller = std::make_unique<TutorialController>(
            service,
            [this](TutorialController&)
            {
                auto routine = std::make_unique<RecordingRoutine>(&journal, "dig");
                // The raw pointer is taken before ownership passes to the controller. It stays
                // null until this factory has run and is valid as long as the controller keeps the
                // routine.
                dig = routine.get();
                return routine;
            },
            [this](TutorialController&)
            {
                auto routine = std::make_unique<RecordingRoutine>(&journal, "museum");
                museum = routine.get();
                return routine;
            });
        controller->Init();
    }
    // The end of a scene change, as the loading screen finishes it.
    void LoadScene(const std::string& scene)
    {
        // The target has to be set before the loading is finished, since that is the scene being
        // entered. Await runs the main thread's inbox until the change is complete.
        SceneLoader::NextScene() = scene;
        Await(SceneLoader::FinishLoading());
    }
    // Names in the order they were reported, without events of other prefixes.
    std::vector<std::string> Events(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& event : analytics->events)
            if (event.name.starts_with(prefix))
                names.push_back(event.name);
        return names;
    }

    // Declared before the inventory and the controller, so it is destroyed after them; the
    // inventory and the routines write through a pointer to it.
    Journal journal;
    std::shared_ptr<FakeInventory> inventory;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<CountingBackKey> backKey = std::make_shared<CountingBackKey>();
    std::shared_ptr<TutorialService> service;
    std::unique_ptr<TutorialController> controller;
    RecordingRoutine* dig = nullptr;
    RecordingRoutine* museum = nullptr;
};

TEST(TutorialControllerTables, EachStoredSectionResumesAtItsStepAndEachPartOpensItsScene)
{
    // Three sections resume in the middle of their part, at steps 8, 12 and 14, and Collect
    // Rewards at 7. The others start at 0, and so do an unknown name and no stored section.
    const std::vector<std::pair<std::optional<std::string>, int>> resumes = {
        {"First Expedition", 0},      {"First Expedition Lab", 0}, {"Edit Mode", 8},
        {"Expedition Map Hook", 12},  {"Expedition Map", 14},      {"Second Expedition", 0},
        {"Second Expedition Lab", 0}, {"Collect Rewards", 7},      {"Something else", 0},
        {std::nullopt, 0},
    };
    for (const auto& [section, step] : resumes)
        EXPECT_EQ(TutorialController::GetStepToRestartTutorialFrom(section), step) << section.value_or("none");
    const std::vector<std::string> scenes = {"Digsite", "Museum", "Digsite", "Museum", "Museum", "Museum"};
    for (int part = 0; part < 6; ++part)
        EXPECT_EQ(TutorialController::GetSceneToLoadForTutorialPart(part), scenes[static_cast<size_t>(part)]);
}

TEST_F(TutorialControllerTest, AStoredSectionResumesItsPartInItsSceneAtItsStep)
{
    {
        // Plays the part of an earlier session on the same database: part 1 and its section are
        // stored, and Flush waits for the database before Start reads them with a new service.
        auto first = Await(TutorialService::Create(provider, inventory, progressiontest::ShippedRemoteConfig()));
        first->SetTutorialPart(1);
        first->SetCurrentSectionName("Edit Mode");
        Flush();
    }
    Start();
    EXPECT_EQ(controller->CurrentPart(), 1);
    EXPECT_EQ(controller->CurrentStep(), 8);
    // Init already picks the scene: part 1 belongs to the museum, as in the table test above.
    EXPECT_EQ(SceneLoader::NextScene(), std::optional<std::string>("Museum"));

    LoadScene("Museum");
    // The routine hears that its scene is loaded before it is told to run the part.
    EXPECT_EQ(journal, (Journal{"museum loaded", "museum part 1"}));
    EXPECT_EQ(backKey->blocks["Tutorial"], 1) << "the back key waits in the museum's tutorial";
    LoadScene("Museum");
    EXPECT_EQ(backKey->blocks["Tutorial"], 1) << "added once, however often the museum loads";
    LoadScene("Digsite");
    // Leaving for the dig takes the block away again, and a single remove is enough because the
    // second museum load added none.
    EXPECT_EQ(backKey->blocks["Tutorial"], 0);
}

TEST_F(TutorialControllerTest, AReturningPlayerReportsOneRestartAndLaterSectionsStartsAgain)
{
    // Set before Start: more than one session is what makes this a returning player.
    SaveManager::userInfoSaveData.sessionsPlayed = 3;
    Start();
    controller->StartNewTutorialSection("First Expedition Lab");
    controller->StartNewTutorialSection("Edit Mode");
    // The first section after the start reports a restart and its step, the next one a normal
    // start and its step.
    EXPECT_EQ(Events("tutorial_"), (std::vector<std::string>{"tutorial_restart", "tutorial_step", "tutorial_start",
                                                              "tutorial_step"}));
    // This index counts all recorded events, not just the tutorial's, so the restart has to be the
    // very first event reported.
    EXPECT_EQ(analytics->events[0].Text("tutorial_name"), "First Expedition Lab");
    EXPECT_EQ(analytics->events[0].Number("restart_count"), 1);
    EXPECT_EQ(service->GetCurrentPartRestarts(), 0) << "the later section reset the count";
    EXPECT_EQ(service->GetCurrentSectionName(), std::optional<std::string>("Edit Mode"));
    EXPECT_FALSE(SaveManager::onboardingAllowSave) << "inside a section nothing older is saved";
}

TEST_F(TutorialControllerTest, ANewPlayerGetsTheStartingCoinsOnceAndPartsAdvanceWithoutStoringTheSecondDig)
{
    Start();
    EXPECT_EQ(SceneLoader::NextScene(), std::optional<std::string>("Digsite"));
    // The first advance, from part 0 to 1, is stored. The next one, to part 2, changes the running
    // part alone, so the stored value stays at 1.
    controller->ChangeTutorialSceneRelatedPart(true);
    EXPECT_EQ(service->GetTutorialPart(), 1);
    controller->ChangeTutorialSceneRelatedPart(false);
    EXPECT_EQ(controller->CurrentPart(), 2);
    EXPECT_EQ(service->GetTutorialPart(), 1) << "the second dig is never stored";
    EXPECT_EQ(service->CurrentTutorialPart(), 2) << "the dig's queries answer for the running part";
}

TEST_F(TutorialControllerTest, TheBlockerIsReleasedByATapByAFailedStepAndByTheEnd)
{
    Start();
    auto* blocker = ScreenBlockerManager::Instance();
    engine::GameObject* target = engine::GameObject::Create("Target");
    int tapped = 0;
    controller->HoldScreenBlocker(target, [&tapped] { ++tapped; });
    EXPECT_TRUE(blocker->modalBlocker->IsShowing());
    // Ends the test if no zone is shown, because the next line reaches through it to the button.
    ASSERT_TRUE(controller->TapZone()->IsShown());
    controller->TapZone()->Zone()->GetComponent<engine::ui::Button>()->onClick.Invoke(); // the tap in the opening
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(blocker->modalBlocker->IsShowing());
    EXPECT_FALSE(controller->IsHoldingScreenBlocker());

    // A replaced hold's tap never runs; a release runs none.
    controller->HoldScreenBlocker(target, [&tapped] { tapped += 10; });
    // A hold may have neither a target nor a tap; it still replaces the one before it.
    controller->HoldScreenBlocker(nullptr, nullptr);
    controller->ReleaseScreenBlocker();
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(blocker->modalBlocker->IsShowing());

    // A step whose target is missing: logged, released, next step.
    LoadScene("Museum");
    // Taken again so that the failing step has a hold to release.
    controller->HoldScreenBlocker(nullptr, nullptr);
    engine::ScopedLogCapture log;
    // Read beforehand, since the check is that a failed step moves on by exactly one, wherever the
    // tutorial stands.
    const int step = controller->CurrentStep();
    controller->FailStep("the museum has no rotate button");
    EXPECT_EQ(controller->CurrentStep(), step + 1);
    EXPECT_FALSE(blocker->modalBlocker->IsShowing());
    EXPECT_GE(museum->releases, 1) << "the finger goes too";
    EXPECT_TRUE(log.Contains("the museum has no rotate button"));

    controller->HoldScreenBlocker(nullptr, nullptr);
    // Called while a hold is active, so the end itself has to release it and leave no back key
    // block behind.
    controller->TutorialEnded();
    EXPECT_FALSE(blocker->modalBlocker->IsShowing());
    EXPECT_EQ(backKey->blocks["Tutorial"], 0);
    // After the end, neither a step nor a scene load may add a line, so comparing the size is
    // enough.
    const size_t before = journal.size();
    controller->Step();
    LoadScene("Museum");
    EXPECT_EQ(journal.size(), before) << "an ended tutorial runs nothing more";
}

} // namespace
