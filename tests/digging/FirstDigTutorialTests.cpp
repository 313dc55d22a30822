#include "DigVisitSupport.h"
#include "digsite/tutorial/DigsiteTutorial.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "popups/GenericModals.h"
#include "progression/tutorial/ITutorialController.h"
#include "screens/ModalService.h"

namespace digvisit
{
namespace
{

using Cretavale::Digsite::DigsiteTutorialModel;
using Cretavale::Digsite::DigsiteTutorialViewController;

// The tutorial controller as the dig asks it: a step counter and a part, every call recorded in order; a step runs
// the dig's routine of the current part again, as the game's controller does.
class RecordingTutorialController final : public Cretavale::Tutorial::ITutorialController
{
public:
    int CurrentStep() const override { return step; }
    int CurrentPart() const override { return part; }
    std::string CurrentSectionName() const override { return section; }
    // The counter goes up before the routine is started, so the routine sees the new step. Parts
    // are counted from 0, so part 0 runs Part1 and part 2 runs Part3; in other parts, or before
    // the view is set, a step is only counted.
    void Step() override
    {
        calls.push_back("Step");
        ++step;
        if (view && part == 0)
            view->Part1().Forget();
        if (view && part == 2)
            view->Part3().Forget();
    }
    // The name is also handed to the analytics object, so that events sent from there can carry
    // the current section.
    void StartNewTutorialSection(const std::string& name) override
    {
        calls.push_back("StartNewTutorialSection " + name);
        section = name;
        analytics.currentSection = name;
    }
    // Starts no routine: the next part belongs to another scene, and whoever enters that scene
    // starts it.
    void ChangeTutorialSceneRelatedPart(bool save) override
    {
        calls.push_back(std::string("ChangeTutorialSceneRelatedPart ") + (save ? "save" : "no save"));
        step = 0;
        ++part;
    }
    void SetInputBlocked(bool blocked) override { calls.push_back(blocked ? "Block" : "Unblock"); }
    Cretavale::Tutorial::TutorialAnalytics& Analytics() override { return analytics; }

    int step = 0;
    int part = 0;
    std::string section;
    std::vector<std::string> calls;
    Cretavale::Tutorial::TutorialAnalytics analytics;
    // Not owned. The view needs the controller to be built, so the fixture fills this in
    // afterwards.
    DigsiteTutorialViewController* view = nullptr;
};

class FirstDigTutorialTest : public DigVisitTest
{
protected:
    void SetUp() override
    {
        // Both values are set before the base SetUp, so the onboarding is already running when
        // anything there or in the dig asks for it.
        tutorial->finished = false;
        tutorial->energyOverride = 40;
        DigVisitTest::SetUp();
        view = std::make_unique<DigsiteTutorialViewController>(controllerStub);
        controllerStub.view = view.get();
        // Stands in for the game's own scene hook. The name check keeps the view from being told
        // about the museum's loading.
        loaded = engine::Engine::Current().Scenes().sceneLoaded.Subscribe(
            [this](engine::Scene& scene, engine::LoadSceneMode)
            {
                if (scene.name() == "Digsite")
                    view->OnSceneLoaded();
            });
    }
    // Into the dig scene the way the tutorial enters it, then the routine of the current part once loading ends.
    void EnterTutorialDig()
    {
        // The visit's data must be in place before loading, as the dig scene builds itself from
        // it.
        Cretavale::Expedition::ExpeditionModel::CurrentExpeditionData() = digsitetest::Visit(0, 21);
        Cretavale::SceneLoader::LoadScene("Digsite");
        ASSERT_TRUE(RunUntil(
            [this]
            {
                // Looked up anew on each try, because the object does not exist until the scene is
                // there.
                controller = engine::FindObjectOfType<DigsiteController>();
                return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                       controller->State() == VisitState::Digging;
            }));
        canvas = engine::FindObjectOfType<DigsiteCanvas>();
        energy = controller->energyManager;
        if (controllerStub.part == 0)
            view->Part1().Forget();
        else
            view->Part3().Forget();
    }
    Cretavale::DialogueModal* Dialogue() const
    {
        auto modals = GameServices::GetService<Cretavale::ModalService>();
        // The cast gives null both when no modal is open and when it is of another type, so
        // callers can wait on this.
        return dynamic_cast<Cretavale::DialogueModal*>(modals->OpenModalAt(Cretavale::DialogueModal::Address));
    }
    void ReadDialogue()
    {
        ASSERT_TRUE(RunUntil([this] { return Dialogue() != nullptr; }));
        // The number of lines is taken before the first press, since the dialogue may be gone
        // after the last one.
        const size_t lines = Dialogue()->Lines().size();
        for (size_t i = 0; i < lines; ++i)
        {
            // This is not the tutorial controller's Step, so reading lines does not move the
            // tutorial by itself.
            Step();
            engine::GameObject* next = engine::ui::UiQuery::Find(Dialogue()->gameObject(), "Frame/Card/NextButton");
            ASSERT_NE(next, nullptr);
            Press(*next);
        }
        RunFrames(2);
    }
    // Keeps the order of sending and drops the visit's own events, such as expedition_finished, so
    // tests can compare whole sequences.
    std::vector<std::string> TutorialEvents() const
    {
        std::vector<std::string> names;
        for (const auto& event : analytics->events)
            if (event.name.starts_with("ftue_") || event.name.starts_with("tutorial_"))
                names.push_back(event.name);
        return names;
    }

    // Members are destroyed in reverse order: the subscription goes first, then the view it calls,
    // and last the controller that the view refers to.
    RecordingTutorialController controllerStub;
    std::unique_ptr<DigsiteTutorialViewController> view;
    engine::Subscription loaded;
};

TEST_F(FirstDigTutorialTest, TheFirstDigRunsItsStepsInOrderAndLeavesForTheLab)
{
    EnterTutorialDig();
    EXPECT_EQ(energy->GetStartEnergy(), 40) << "the tutorial's energy";
    auto* model = engine::FindObjectOfType<DigsiteTutorialModel>();
    ASSERT_TRUE(model && model->goToLabButton && model->touchToDigIndicator);

    // Step 0 starts the section at once; step 1 waits two seconds of game time for the first dialogue.
    RunFrames(3);
    EXPECT_EQ(controllerStub.step, 1);
    EXPECT_EQ(controllerStub.section, "First Expedition");
    // With the 3 frames above this makes 103, about 1.7 s at 60 frames a second, still short of
    // the two seconds.
    RunFrames(100);
    EXPECT_EQ(Dialogue(), nullptr) << "not before 2 s";
    ASSERT_TRUE(RunUntil([this] { return Dialogue() != nullptr; }, 40));
    ReadDialogue();
    EXPECT_EQ(controllerStub.step, 2);
    RunFrames(2);
    EXPECT_TRUE(model->touchToDigIndicator->activeSelf());

    // A block placed as a harder kind does not count; a plain one does.
    BlockSlot* harder = nullptr;
    // Takes the first harder block with no find in it. If this grid has none, the check is skipped
    // and the test goes on.
    for (BlockSlot& slot : controller->Generator()->Grid())
        if (slot.hasBlock && slot.block && !slot.isDefaultBlock && !slot.hasCollectable && !harder)
            harder = &slot;
    if (harder)
    {
        DigOut(*harder);
        EXPECT_EQ(controllerStub.step, 2);
    }
    DigOut(*FreeBlock());
    RunFrames(2);
    EXPECT_EQ(controllerStub.step, 3);
    EXPECT_FALSE(model->touchToDigIndicator->activeSelf());

    // Running out of energy ends the visit (the onboarding's end-the-dig) like finding everything would.
    energy->OverrideMaximumEnergy(1);
    DigOut(*FreeBlock());
    ASSERT_TRUE(PanelOpen());
    Press("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/EndDigButton");
    RunFrames(2);
    EXPECT_EQ(controllerStub.step, 4);
    ReadDialogue();
    EXPECT_EQ(controllerStub.step, 5);
    RunFrames(2);

    Press("DigsiteCanvas/DigsiteHud/DigsiteEnding/Frame/Card/ReturnButton");
    EXPECT_EQ(Cretavale::SceneLoader::NextScene(), std::optional<std::string>("Museum")) << "the button still leaves";
    EXPECT_EQ(controllerStub.part, 1);
    EXPECT_EQ(controllerStub.calls.back(), "ChangeTutorialSceneRelatedPart save");
    // The steps ran from 0 to 5, yet one tutorial_step is expected, for step 2, the first block
    // dug.
    const std::vector<std::string> expected = {"ftue_start_dig_1", "tutorial_step", "tutorial_end", "ftue_end_dig_1"};
    EXPECT_EQ(TutorialEvents(), expected);
    const auto steps = analytics->Named("tutorial_step");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].Number("tutorial_step_number"), 2);
    EXPECT_EQ(steps[0].Text("tutorial_name"), "First Expedition");
}

TEST_F(FirstDigTutorialTest, TheSecondDigLiftsTheBlockerAndEndsItsSectionOnTheWayOut)
{
    // Set before entering, so that EnterTutorialDig starts Part3 and not Part1.
    controllerStub.part = 2;
    controllerStub.section = "Second Expedition";
    EnterTutorialDig();
    RunFrames(4);
    EXPECT_EQ(controllerStub.step, 1);
    // Unblocking must be the first call of all, or the player would meet a dig that takes no
    // input.
    EXPECT_EQ(controllerStub.calls.front(), "Unblock");
    controller->EndExpeditionByQuit();
    RunFrames(2);
    Press("DigsiteCanvas/DigsiteHud/DigsiteEnding/Frame/Card/ReturnButton");
    EXPECT_EQ(controllerStub.part, 3);
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"ftue_end_dig_2"});
}

TEST_F(FirstDigTutorialTest, WithTheOnboardingFinishedTheVisitAndItsEnergyAreLeftAlone)
{
    // Overrides the false from SetUp. The energy override of 40 is still set, so getting the
    // balance's normal start energy shows that it is ignored once the onboarding is over.
    tutorial->finished = true;
    EnterTutorialDig();
    EXPECT_EQ(energy->GetStartEnergy(), Cretavale::GameBalanceManager::GameConstants().digsiteStartEnergy);
}

} // namespace
} // namespace digvisit
