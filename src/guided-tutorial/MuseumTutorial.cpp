/*
 * Runs the museum scene's two parts of the guided tutorial, the lab and edit-mode lessons and the
 * later reward lesson, as numbered steps. Each pass runs the controller's current step: it opens a
 * dialogue, puts the finger and screen blocker on a target, or does some work. Most steps then
 * return, and a callback from the dialogue, the tap or the fossil reveal moves the controller on.
 * Scene objects come from the model component, filled when the scene is built and completed in
 * OnSceneLoaded. A step that lacks an object it needs throws, and the pass reports that to the
 * controller.
 */
#include "guided-tutorial/MuseumTutorial.h"

#include "balance/GameBalanceManager.h"
#include "camera/CameraController.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/GameServices.h"
#include "lab-screens/FossilRevealPanel.h"
#include "lab-screens/LabPanel.h"
#include "localization/ILocalization.h"
#include "museum/grid/MuseumGridObjectRewardBalloon.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumPanel.h"
#include "museum/visitors/Visitors.h"
#include "popups/GenericModals.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <stdexcept>

namespace Cretavale::GuidedTutorial
{

using ServiceLocator::GameServices;
using engine::Vector3;

namespace
{
constexpr const char* Channel = "tutorial";
constexpr const char* TutorialDinosaur = "Allosaurus";

// Falls back to the key itself when there is no localization service or no text for the key, so a
// dialogue line is still shown.
std::string Localized(const std::string& key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}

// Turns a null scene object into an exception, which Pass catches to fail the step. `what`
// completes the sentence "the museum has no ...".
template <class T> T* Require(T* object, const char* what)
{
    if (!object)
        throw std::runtime_error(std::string("the museum has no ") + what);
    return object;
}

// Also refuses a button that exists but is hidden, since the step would otherwise wait for a tap
// on something the player cannot see.
engine::ui::Button* RequireShown(engine::ui::Button* button, const char* what)
{
    Require(button, what);
    if (!button->gameObject().activeInHierarchy())
        throw std::runtime_error(std::string("the ") + what + " is not on screen");
    return button;
}

// Compares the squared length, so a vector counts as zero below a length of about 0.00001; {0.001,
// 0, 0} has 0.000001 and does not.
bool IsZero(Vector3 v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}
} // namespace

MuseumTutorialViewController::MuseumTutorialViewController(Tutorial::TutorialController& owner) : controller(owner)
{
}

// Clearing the flag is needed besides letting the pointer expire: Pass holds a strong reference to
// it across a whole step, so there an expired pointer alone would not reveal that the view is
// gone.
MuseumTutorialViewController::~MuseumTutorialViewController()
{
    *alive = false;
}

MuseumTutorialModel* MuseumTutorialViewController::Model() const
{
    return model.Get();
}

// Does nothing once the onboarding is finished. Otherwise it drops the subscription to an earlier
// scene's reveal panel and takes the new scene's model. Without a model it stops there, and Pass
// later returns without running a step.
void MuseumTutorialViewController::OnSceneLoaded()
{
    if (controller.Service().HasFinishedInitialGuidedOnboarding())
        return;
    revealClosed.Reset();
    model = engine::Handle<MuseumTutorialModel>(MuseumTutorialModel::Instance());
    if (!model)
        return;
    modalService = GameServices::GetService<ModalService>();
    fingerService = GameServices::GetService<Tutorial::TutorialFingerService>();
    controller.Service().SetShouldResetFossilTimer(true);
    // Objects of the scene that the scene's build could not find yet (it was not the active scene then).
    if (!model->fossilRevealPanel)
        model->fossilRevealPanel = engine::FindObjectOfType<LabScreens::FossilRevealPanel>(true);
    if (!model->visitorsManager)
        if (auto* visitors = engine::FindObjectOfType<Museum::VisitorsManager>(true))
            model->visitorsManager = &visitors->gameObject();
}

// Parts count from 0, so part 1 is "Part2" and part 3 is "Part4"; parts 0 and 2 are played in the
// dig scene.
void MuseumTutorialViewController::RunPart(int part)
{
    if (part == 1)
        CheckTutorialPart2();
    else if (part == 3)
        CheckTutorialPart4();
}

// Removes the finger only; the screen blocker is held through the controller.
void MuseumTutorialViewController::ReleaseHolds()
{
    if (fingerService)
        fingerService->DespawnFinger();
}

// Reads the step on both sides of the call, so the log shows the move that really took place.
void MuseumTutorialViewController::StepTutorial()
{
    const int before = controller.CurrentStep();
    controller.Step();
    engine::Log::Info("[Tutorial Flow] StepTutorial: " + std::to_string(before) + " -> " +
                          std::to_string(controller.CurrentStep()),
                      Channel);
}

// The argument is the zero-based part, hence 1 here and 3 in Part4.
engine::Task<void> MuseumTutorialViewController::Part2()
{
    return Pass(1);
}

engine::Task<void> MuseumTutorialViewController::Part4()
{
    return Pass(3);
}

// Runs one step of the given part, not the whole part. It waits for the end of the frame, checks
// that the view, the tutorial and the model are still there, and runs the step that is current by
// then.
engine::Task<void> MuseumTutorialViewController::Pass(int part)
{
    // Taken before the wait, since the view may be destroyed during it and its members may then no
    // longer be touched.
    std::weak_ptr<bool> life = alive;
    if (fingerService)
        fingerService->LoadFingerAssets();
    co_await engine::EndOfFrame();
    auto living = life.lock();
    if (!living || !*living || controller.HasEnded() || !model)
        co_return;
    // Remembered so that a late failure can be told apart from one of the current step: if the
    // tutorial has moved on meanwhile, the error is dropped.
    const int step = controller.CurrentStep();
    engine::Log::Info(std::string("[Tutorial Flow] ") + (part == 1 ? "Part2: " : "Part4: ") + std::to_string(step),
                      Channel);
    // Carries the message out of the catch block, so the check that the view still exists comes
    // before the controller is used.
    std::string failure;
    try
    {
        if (part == 1)
            co_await Part2Step(step);
        else
            co_await Part4Step(step);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    // A step can wait for frames, delays or dialogues, so the view may have gone since the check
    // above.
    if (!*living)
        co_return;
    // A step that could not run ends here, so the tutorial never waits for a tap that cannot come.
    if (!failure.empty() && controller.CurrentStep() == step && !controller.HasEnded())
        controller.FailStep(failure);
    if (fingerService)
        fingerService->ReleaseFingerAssets();
}

// Shows the localized lines and returns once the modal's instance is there, without waiting for
// the player to finish. The step advances in the modal's callback. The parameters come by value,
// so the coroutine owns its text while it is suspended.
engine::Task<void> MuseumTutorialViewController::SetBackKeyAndShowDialogModal(std::string speaker,
                                                                              std::vector<std::string> keys)
{
    Require(modalService.get(), "modal service for the dialogue");
    std::vector<std::string> lines;
    for (const std::string& key : keys)
        lines.push_back(Localized(key));
    std::weak_ptr<bool> life = alive;
    // The callback compares against this number, so a dialogue that reports back after the
    // tutorial has moved on does not skip a step.
    const int step = controller.CurrentStep();
    modalService->ShowDialogueModal(speaker, std::move(lines),
                                    [this, life, step]
                                    {
                                        if (auto living = life.lock();
                                            living && *living && controller.CurrentStep() == step)
                                            StepTutorial();
                                    });
    // The local copy keeps the modal service alive during the wait, whatever happens to the view's
    // own pointer.
    std::shared_ptr<ModalService> modals = modalService;
    DialogueModal* dialogue = co_await modals->GetModalInstance<DialogueModal>(DialogueModal::Address);
    if (!dialogue && controller.CurrentStep() == step)
        throw std::runtime_error("the dialogue could not open");
}

// Collects the keys that are set, so a dialogue has one to three lines. The keys become strings
// before the coroutine is called, which leaves it no borrowed pointers.
engine::Task<void> MuseumTutorialViewController::Dialogue(const char* speaker, const char* first, const char* second,
                                                         const char* third)
{
    std::vector<std::string> keys{first};
    for (const char* more : {second, third})
        if (more)
            keys.emplace_back(more);
    return SetBackKeyAndShowDialogModal(speaker, std::move(keys));
}

// Separates what is pointed at from what is pressed: the finger and the blocker use `target`,
// while the tap invokes `button`. The lab steps use this to point at a whole card or a price
// label. With a null button the tap just removes the finger and steps on.
void MuseumTutorialViewController::SetFingerToPointAtObjectAndStepTutorial(engine::GameObject* target,
                                                                           engine::ui::Button* button, Vector3 offset,
                                                                           Vector3 rotation, Vector3 scale)
{
    Require(target, "target for the finger");
    // An omitted scale arrives as zero, which would shrink the finger to nothing, so it is read as
    // normal size.
    if (IsZero(scale))
        scale = Vector3::One();
    // A handle, because the button may be destroyed before the tap; the click is then left out,
    // but the tutorial still advances.
    engine::Handle<engine::ui::Button> pressed(button);
    controller.HoldScreenBlocker(target,
                                 [this, pressed]
                                 {
                                     if (auto* b = pressed.Get())
                                         b->onClick.Invoke();
                                     if (fingerService)
                                         fingerService->DespawnFinger();
                                     StepTutorial();
                                 });
    if (fingerService)
        fingerService->SetFingerPosition(target, rotation, scale, offset);
}

// For a button that is both pointed at and pressed. On the tap the optional callback comes first,
// then the finger goes, then the click is invoked, and the step advances last. The callback thus
// runs before anything the button itself sets off.
void MuseumTutorialViewController::SetFingerOnButtonAndStepTutorial(engine::ui::Button* button, Vector3 rotation,
                                                                    Vector3 scale, std::function<void()> callback)
{
    Require(button, "button for the finger");
    if (IsZero(scale))
        scale = Vector3::One();
    if (fingerService)
        fingerService->SetFingerPosition(&button->gameObject(), rotation, scale);
    engine::Handle<engine::ui::Button> pressed(button);
    controller.HoldScreenBlocker(&button->gameObject(),
                                 [this, pressed, callback = std::move(callback)]
                                 {
                                     if (callback)
                                         callback();
                                     if (fingerService)
                                         fingerService->DespawnFinger();
                                     if (auto* b = pressed.Get())
                                         b->onClick.Invoke();
                                     StepTutorial();
                                 });
}

void MuseumTutorialViewController::OpenLab()
{
    // Without the bar the lab cannot be opened and the steps after it could not work, so this
    // throws instead of going on.
    Require(model->navigationBar, "navigation bar")->ToggleScreen(Widgets::PanelType::LAB);
}

// The visitors are decoration for the tutorial: without a manager the call does nothing and the
// step continues. Part 2 hides them in step 1 and shows them again in step 12.
void MuseumTutorialViewController::ShowVisitors(bool shown)
{
    if (model->visitorsManager)
        model->visitorsManager->SetActive(shown);
}

// Part 4 locks in step 8 and unlocks in step 9. Without a camera controller the call has no
// effect.
void MuseumTutorialViewController::SetCameraLocked(bool locked)
{
    if (model->museumController && model->museumController->cameraController)
        model->museumController->cameraController->SetCameraLock(locked);
}

// Searches the model's expedition canvas or, when that is not set, the navigation bar's expedition
// screen. The first button with the name wins. Null means no canvas or no match, and the caller
// decides: step 15 fails on it, while step 16 merely leaves out the click on the first expedition.
engine::ui::Button* MuseumTutorialViewController::FindExpeditionButton(const std::string& name) const
{
    engine::GameObject* canvas = model->expeditionCanvas;
    if (!canvas && model->navigationBar)
        canvas = model->navigationBar->screens[static_cast<size_t>(Widgets::PanelType::EXPEDITION)];
    if (!canvas)
        return nullptr;
    for (auto* button : canvas->GetComponentsInChildren<engine::ui::Button>(false))
        if (button->gameObject().name() == name)
            return button;
    return nullptr;
}

// Ends a lab section when the reveal panel closes. It only subscribes and returns; the callback
// sends the analytics, frees the lab's analysis queue and advances the step. Both lab sections use
// it, with "lab_1" and "lab_2" as the key.
void MuseumTutorialViewController::WaitForRevealThenEndLab(const std::string& sectionKey)
{
    auto* reveal = Require(model->fossilRevealPanel, "fossil reveal panel");
    std::weak_ptr<bool> life = alive;
    revealClosed = reveal->onFossilRevealClosed.Subscribe(
        [this, life, sectionKey]
        {
            // The panel belongs to the scene, not to the view, so its event may come after the
            // view is gone.
            auto living = life.lock();
            if (!living || !*living)
                return;
            revealClosed.Reset();
            controller.Analytics().SendTutorialStepAnalytics(7);
            controller.Analytics().SendTutorialEndAnalytics();
            gotHereFromTutorialLoadProgress = false;
            // Undoes the hold taken in step 3 of part 2 or step 0 of part 4; the lab reads this
            // flag through the registered ILabAnalysisLock.
            controller.lockUpdateLabAnalysisQueueState = false;
            controller.Analytics().SendTutorialFinishSectionAnalytics(sectionKey);
            StepTutorial();
        });
}

// Steps 0 to 17: first lab visit (0 to 7), edit mode (8 to 11), the way to the second dig (12 to
// 17). Step 0 advances by itself; the dialogue, tap and reveal steps advance in their callbacks.
// Step 17 leaves the scene. Other numbers do nothing.
engine::Task<void> MuseumTutorialViewController::Part2Step(int step)
{
    using CN = CharacterName;
    Tutorial::TutorialAnalytics& analytics = controller.Analytics();
    switch (step)
    {
    case 0:
        controller.StartNewTutorialSection("First Expedition Lab");
        analytics.SendTutorialStartSectionAnalytics("lab_1");
        StepTutorial();
        break;
    case 1:
    {
        // The lab is opened while the dialogue is up, since the await ends with the modal's
        // arrival and not with its last line.
        co_await Dialogue(CN::Scientist, "OnboardingFirstBoxLab1", "OnboardingFirstBoxLab2");
        OpenLab();
        auto* lab = Require(model->labPanel, "lab screen");
        lab->OverrideShowVideoAdHurryButton(false);
        ShowVisitors(false);
        lab->ShowScientistAtBanner(false);
        // A missing box is just a warning here, because the dialogue can still be read; step 2
        // needs the box and fails without it.
        if (auto* item = lab->GetResearchItemAtIndex(0))
            item->OverrideTimerAndRestart(controller.Service().GetBoxOpenTimeOverride());
        else
            engine::Log::Warning("[Tutorial Flow] The lab shows no box to shorten", Channel);
        break;
    }
    case 2:
    {
        auto* item = Require(Require(model->labPanel, "lab screen")->GetResearchItemAtIndex(0), "first lab box");
        // The finger shows the whole card, while the tap presses the card's start button.
        SetFingerToPointAtObjectAndStepTutorial(item->GetCardBackground(), item->GetStartFossilAnalysisButtonInCard(),
                                                fingerOffsetFossilCard, {}, Vector3::One());
        analytics.SendTutorialStepAnalytics(2);
        break;
    }
    case 3:
    {
        // Without a target and a callback the blocker offers nothing that could advance the
        // tutorial during the wait.
        controller.HoldScreenBlocker(nullptr, nullptr);
        std::weak_ptr<bool> life = alive;
        co_await engine::Delay(LabWaitMs / 1000.0);
        // The view may have been destroyed during the delay, so this comes before any member is
        // used again.
        if (auto living = life.lock(); !living || !*living)
            co_return;
        controller.ReleaseScreenBlocker();
        // Set before the dialogue opens, so the lab's queue is held while the player reads, and
        // stays held through the hurry and collect steps until the reveal closes.
        controller.lockUpdateLabAnalysisQueueState = true;
        co_await Dialogue(CN::Scientist, "OnboardingFirstBoxLab3");
        break;
    }
    case 4:
    {
        auto* item = Require(Require(model->labPanel, "lab screen")->GetResearchItemAtIndex(0), "first lab box");
        auto* label = Require(item->hurryCostText, "hurry price label");
        // Points at the price label, so the player sees the cost, while the tap presses the hurry
        // button.
        SetFingerToPointAtObjectAndStepTutorial(&label->gameObject(), item->GetHurryFossilAnalysisButtonInCard(),
                                                fingerOffsetHurryAnalysis, {}, Vector3::One());
        break;
    }
    case 5:
        analytics.SendTutorialStepAnalytics(3);
        co_await Dialogue(CN::Scientist, "OnboardingFirstBoxLab4");
        break;
    case 6:
    {
        auto* lab = Require(model->labPanel, "lab screen");
        // Brings back the banner scientist that step 1 hid.
        lab->ShowScientistAtBanner(true);
        analytics.SendTutorialStepAnalytics(4);
        auto* item = Require(lab->GetResearchItemAtIndex(0), "first lab box");
        SetFingerToPointAtObjectAndStepTutorial(item->GetCardBackground(), item->GetCollectFossilButton(),
                                                fingerOffsetFossilCard, {}, Vector3::One());
        break;
    }
    case 7:
        WaitForRevealThenEndLab("lab_1");
        break;
    case 8:
    {
        controller.StartNewTutorialSection("Edit Mode");
        analytics.SendTutorialStartSectionAnalytics("edit_mode");
        // Copied before the dialogue is awaited, so the decision rests on how the step was
        // entered. The reveal callback clears the flag, so coming straight from the lab gives
        // false and no fossil is placed here.
        const bool placeHere = gotHereFromTutorialLoadProgress;
        co_await Dialogue(CN::Tricia, "OnboardingEditMode1", "OnboardingEditMode2", "OnboardingEditMode3");
        // The model is checked again because the scene may have changed during the dialogue. An
        // empty name means that no digsite balance could be read, and nothing is placed.
        if (placeHere && model && model->museumController && !model->dinossaurToPlaceInEditMode.empty())
            co_await model->museumController->TryAddNewFossilFromLab(model->dinossaurToPlaceInEditMode);
        break;
    }
    case 9:
        // A rotate button that is hidden, for example because nothing is being placed, fails the
        // step instead of leaving the player waiting.
        SetFingerOnButtonAndStepTutorial(RequireShown(model->rotateButton, "rotate button"), {}, Vector3::One(),
                                         nullptr);
        break;
    case 10:
        SetFingerOnButtonAndStepTutorial(RequireShown(model->confirmButton, "confirm button"), {}, Vector3::One(),
                                         nullptr);
        break;
    case 11:
        analytics.SendTutorialFinishSectionAnalytics("edit_mode");
        // The scale of -1 in x mirrors the finger. The lambda's reference leads to the
        // controller's analytics object, not to a local of this coroutine, so it still holds when
        // the tap comes after the step has returned.
        SetFingerOnButtonAndStepTutorial(RequireShown(model->toggleCustomizationButton, "edit button"), {},
                                         {-1, 1, 1}, [&analytics] { analytics.SendTutorialEndAnalytics(); });
        break;
    case 12:
        controller.StartNewTutorialSection("Expedition Map Hook");
        analytics.SendTutorialStartSectionAnalytics("dig_2");
        co_await Dialogue(CN::Tricia, "OnboardingSecondDig1", "OnboardingSecondDig2", "OnboardingSecondDig3");
        // The visitors hidden since step 1 return once edit mode is over.
        ShowVisitors(true);
        break;
    case 13:
    {
        auto* tab = Require(model->expeditionScreenButton, "expedition tab");
        if (!tab->activeInHierarchy())
            throw std::runtime_error("the expedition tab is not on screen");
        // No button is passed, so the tap itself opens nothing; step 14 switches to the expedition
        // screen.
        SetFingerToPointAtObjectAndStepTutorial(tab, nullptr, {}, {0, 0, 230}, {-1, 1, 1});
        break;
    }
    case 14:
    {
        controller.StartNewTutorialSection("Expedition Map");
        std::weak_ptr<bool> life = alive;
        co_await engine::NextFrame();
        // Checked again after the wait, as the model and the navigation bar are reached through
        // the view.
        if (auto living = life.lock(); !living || !*living)
            co_return;
        if (model->navigationBar)
            model->navigationBar->ToggleScreen(Widgets::PanelType::EXPEDITION);
        co_await Dialogue(CN::Tricia, "OnboardingSecondDig4", "OnboardingSecondDig5");
        break;
    }
    case 15:
    {
        auto* first = Require(FindExpeditionButton(model->firstExpeditionButtonName), "first expedition button");
        auto* target = &first->gameObject();
        // The tap only advances; step 16 then invokes the button's click. The button is therefore
        // looked up by name in both steps.
        controller.HoldScreenBlocker(target, [this] { StepTutorial(); });
        if (fingerService)
            fingerService->SetFingerPosition(target);
        break;
    }
    case 16:
    {
        if (fingerService)
            fingerService->DespawnFinger();
        if (auto* first = FindExpeditionButton(model->firstExpeditionButtonName))
            first->onClick.Invoke();
        // Holds the player during the wait, after which the start-dig button is looked up; if it
        // is not there by then, the step fails.
        controller.HoldScreenBlocker(nullptr, nullptr);
        std::weak_ptr<bool> life = alive;
        co_await engine::Delay(ExpeditionWaitMs / 1000.0);
        if (auto living = life.lock(); !living || !*living)
            co_return;
        auto* start = Require(FindExpeditionButton(model->startDigsiteButtonName), "start-dig button");
        // Replaces the hold without a target by one on the start button. Its tap only advances,
        // and step 17 loads the dig itself without invoking the button.
        controller.HoldScreenBlocker(&start->gameObject(), [this] { StepTutorial(); });
        if (fingerService)
            fingerService->SetFingerPosition(&start->gameObject());
        break;
    }
    case 17:
        if (fingerService)
            fingerService->DespawnFinger();
        // The order matters: the tutorial is switched to its next part and the dig's visit is
        // prepared before the load is asked for, because the dig scene builds its ground from that
        // visit.
        controller.ChangeTutorialSceneRelatedPart(false);
        if (auto* dig = controller.DigsiteRoutine())
            dig->BeforeSceneLoad();
        SceneLoader::LoadScene(Tutorial::TutorialController::DigsiteScene);
        break;
    default:
        break;
    }
}

// Steps 0 to 9: second lab visit (0 to 6), collecting a reward (7 and 8) and the end of the
// tutorial (9). It follows the pattern of part 2, but opens the lab before the first dialogue.
engine::Task<void> MuseumTutorialViewController::Part4Step(int step)
{
    using CN = CharacterName;
    Tutorial::TutorialAnalytics& analytics = controller.Analytics();
    switch (step)
    {
    case 0:
    {
        controller.StartNewTutorialSection("Second Expedition Lab");
        analytics.SendTutorialStartSectionAnalytics("lab_2");
        OpenLab();
        auto* lab = Require(model->labPanel, "lab screen");
        lab->OverrideShowVideoAdHurryButton(false);
        // Taken in the first step, unlike in part 2, where the queue is held from step 3 on; the
        // reveal in step 6 releases it.
        controller.lockUpdateLabAnalysisQueueState = true;
        if (auto* item = lab->GetResearchItemAtIndex(0))
            item->OverrideTimerAndRestart(controller.Service().GetBoxOpenTimeOverride());
        else
            engine::Log::Warning("[Tutorial Flow] The lab shows no box to shorten", Channel);
        // Nothing here waits for the player, so the step advances itself.
        StepTutorial();
        break;
    }
    case 1:
        co_await Dialogue(CN::Scientist, "OnboardingCompletingAllosaurus1", "OnboardingCompletingAllosaurus2");
        break;
    case 2:
    {
        auto* item = Require(Require(model->labPanel, "lab screen")->GetResearchItemAtIndex(0), "first lab box");
        // As in part 2, the card is the target and its start button is what the tap presses.
        SetFingerToPointAtObjectAndStepTutorial(item->GetCardBackground(), item->GetStartFossilAnalysisButtonInCard(),
                                                fingerOffsetFossilCard, {}, Vector3::One());
        analytics.SendTutorialStepAnalytics(2);
        break;
    }
    case 3:
        co_await Dialogue(CN::Scientist, "OnboardingCompletingAllosaurus3", "OnboardingCompletingAllosaurus4");
        break;
    case 4:
    {
        auto* item = Require(Require(model->labPanel, "lab screen")->GetResearchItemAtIndex(0), "first lab box");
        auto* label = Require(item->hurryCostText, "hurry price label");
        SetFingerToPointAtObjectAndStepTutorial(&label->gameObject(), item->GetHurryFossilAnalysisButtonInCard(),
                                                fingerOffsetHurryAnalysis, {}, Vector3::One());
        break;
    }
    case 5:
    {
        auto* lab = Require(model->labPanel, "lab screen");
        // Shown together with the collect prompt; unlike part 2, this part has no step that hides
        // the banner.
        lab->ShowScientistAtBanner(true);
        analytics.SendTutorialStepAnalytics(4);
        auto* item = Require(lab->GetResearchItemAtIndex(0), "first lab box");
        SetFingerToPointAtObjectAndStepTutorial(item->GetCardBackground(), item->GetCollectFossilButton(),
                                                fingerOffsetFossilCard, {}, Vector3::One());
        break;
    }
    case 6:
        // The fossil collected in step 5 opens the reveal, and its closing ends this section.
        WaitForRevealThenEndLab("lab_2");
        break;
    case 7:
        controller.StartNewTutorialSection("Collect Rewards");
        analytics.SendTutorialStartSectionAnalytics("collect_rewards");
        co_await Dialogue(CN::Tricia, "onboarding26_2");
        break;
    case 8:
    {
        Museum::MuseumGridObjectRewardBalloonGroup* balloon = nullptr;
        // Takes the first group that has the expected name, is active and is shown. If none
        // qualifies, the step fails at once instead of pointing at nothing.
        for (auto* group : engine::FindObjectsOfType<Museum::MuseumGridObjectRewardBalloonGroup>())
            if (group->gameObject().name() == model->rewardBalloonGroupName &&
                group->gameObject().activeInHierarchy() && group->IsShown())
            {
                balloon = group;
                break;
            }
        Require(balloon, "museum object reward balloon");
        // The position is read once and given to both the finger and the blocker. The camera is
        // locked so that the view does not move away from that spot.
        const Vector3 at = balloon->gameObject().transform().position();
        if (fingerService)
            fingerService->SetFingerWorldPos(at);
        SetCameraLocked(true);
        // The balloon may vanish before the tap; the handle then gives null, no reward is pressed
        // and the tutorial still goes on.
        engine::Handle<Museum::MuseumGridObjectRewardBalloonGroup> pressed(balloon);
        controller.HoldScreenBlockerWorldPos(at,
                                             [this, pressed]
                                             {
                                                 if (fingerService)
                                                     fingerService->DespawnFinger();
                                                 if (auto* b = pressed.Get())
                                                     b->OnBalloonButtonPressed();
                                                 StepTutorial();
                                             });
        break;
    }
    // The last step: it frees the camera held in step 8 and sends the closing analytics before the
    // service and then the controller are told that the tutorial is over. It does not call
    // StepTutorial, as no step follows.
    case 9:
        analytics.SendTutorialFinishSectionAnalytics("collect_rewards");
        SetCameraLocked(false);
        analytics.SendTutorialStepAnalytics(9);
        analytics.SendTutorialEndAnalytics();
        analytics.SendTutorialAllEndAnalytics();
        if (model->labPanel)
            model->labPanel->SetFreeVideoAdButtonIsActiveState(false);
        controller.Service().EndTutorial();
        controller.TutorialEnded();
        break;
    default:
        break;
    }
}

// Attaches the model to the scene root and fills it with what can be found now. Whatever is not
// found stays null and stops nothing here. OnSceneLoaded looks again for the reveal panel and the
// visitors; the other gaps show up when a step needs them.
MuseumTutorialModel* AddMuseumTutorialModel(engine::GameObject& sceneRoot, Museum::MuseumController& museum,
                                            Widgets::NavigationBar* bar, LabScreens::LabPanel* lab)
{
    auto* model = sceneRoot.AddComponent<MuseumTutorialModel>();
    model->museumController = &museum;
    model->navigationBar = bar;
    model->labPanel = lab;
    model->fossilRevealPanel = engine::FindObjectOfType<LabScreens::FossilRevealPanel>(true);
    if (auto* visitors = engine::FindObjectOfType<Museum::VisitorsManager>(true))
        model->visitorsManager = &visitors->gameObject();
    // The tutorial's digs are at the first digsite and complete its Allosaurus (its dialogues say so).
    try
    {
        // Both emptiness checks guard the [0] and front() below. Without a digsite or a dinosaur
        // the name stays empty, and step 8 of part 2 then places nothing.
        if (const auto& digsites = GameBalanceManager::Digsites(); !digsites.empty() && !digsites[0].dinosaurs.empty())
        {
            const auto& names = digsites[0].dinosaurs;
            const bool allosaurus = std::find(names.begin(), names.end(), TutorialDinosaur) != names.end();
            // The wanted name is used only if the first digsite has it: {"Triceratops",
            // "Allosaurus"} gives "Allosaurus", while {"Triceratops"} gives "Triceratops".
            model->dinossaurToPlaceInEditMode = allosaurus ? TutorialDinosaur : names.front();
        }
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[Tutorial Flow] No digsite balance for the edit-mode dinosaur: ") + error.what(),
                           Channel);
    }
    // These three buttons serve steps 9 to 11 of part 2. One that is not found stays null, and
    // RequireShown reports it when its step comes.
    if (museum.museumPanel)
    {
        model->toggleCustomizationButton = museum.museumPanel->customizationButton;
        if (auto* selection = museum.museumPanel->customizationActionUI)
        {
            if (auto* rotate = selection->Find("RotateButton"))
                model->rotateButton = rotate->GetComponent<engine::ui::Button>();
            if (auto* place = selection->Find("PlaceButton"))
                model->confirmButton = place->GetComponent<engine::ui::Button>();
        }
    }
    // Without a bar or an expedition toggle the tab stays null, and step 13 of part 2 fails with a
    // message that names it.
    if (bar)
        if (auto* toggle = bar->toggles[static_cast<size_t>(Widgets::PanelType::EXPEDITION)])
            model->expeditionScreenButton = &toggle->gameObject();
    return model;
}

} // namespace Cretavale::GuidedTutorial
