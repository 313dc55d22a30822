/*
 * Drives the guided onboarding across the dig and museum scenes. Init restores part and step,
 * creates both scene routines and listens for scene loads; each load prepares its routine, and
 * once loading has finished the current part runs. A routine ends its step by calling Step, which
 * runs the part again at the next count. Meanwhile the controller owns what restricts the player:
 * the screen blocker, the tap zone over the allowed target and the back-key block. All are
 * released on a scene change and at the end.
 */
#include "progression/tutorial/TutorialController.h"

#include "back-key/IBackKeyService.h"
#include "balance/GameBalanceManager.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"

#include <stdexcept>

namespace Cretavale::Tutorial
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "tutorial";

struct SectionResume
{
    const char* section;
    int step;
};
// The step each stored section resumes from; any other section (or none) starts its part again.
constexpr SectionResume ResumeSteps[] = {
    {"First Expedition", 0}, {"First Expedition Lab", 0}, {"Edit Mode", 8},      {"Expedition Map Hook", 12},
    {"Expedition Map", 14},  {"Second Expedition", 0},    {"Second Expedition Lab", 0}, {"Collect Rewards", 7},
};
} // namespace

TutorialController::TutorialController(std::shared_ptr<TutorialService> service, RoutineFactory digsite,
                                       RoutineFactory museum)
    : tutorialService(std::move(service)), digsiteFactory(std::move(digsite)), museumFactory(std::move(museum))
{
    // Checked once here, since the other methods use the service without a test.
    if (!tutorialService)
        throw std::invalid_argument("the tutorial controller needs the tutorial service");
}

// Callbacks that may still be waiting hold a weak reference to this flag, so they return instead
// of touching a destroyed controller.
TutorialController::~TutorialController()
{
    *alive = false;
}

std::string TutorialController::GetSceneToLoadForTutorialPart(int part)
{
    // Init and StartCurrentPartCoroutine rely on the same split of parts between scenes, so the
    // three must change together.
    return part == 0 || part == 2 ? DigsiteScene : MuseumScene;
}

int TutorialController::GetStepToRestartTutorialFrom(const std::optional<std::string>& section)
{
    // The name must match exactly: "Edit Mode" resumes at step 8, while an unknown name falls
    // through to 0.
    if (section)
        for (const SectionResume& row : ResumeSteps)
            if (*section == row.section)
                return row.step;
    return 0;
}

std::string TutorialController::CurrentSectionName() const
{
    return tutorialService->GetCurrentSectionName().value_or("");
}

void TutorialController::Init()
{
    analytics.shouldSendTutorialRestartAnalytics = SaveManager::userInfoSaveData.sessionsPlayed > 1;
    currentTutorialPart = tutorialService->GetTutorialPart();
    tutorialService->SetCurrentTutorialPart(currentTutorialPart);
    // The step is derived from the stored section, so a restart returns to the start of that
    // section and not to the exact step the player had reached.
    mTutorialSteps = GetStepToRestartTutorialFrom(tutorialService->GetCurrentSectionName());
    analytics.currentSection = CurrentSectionName();
    lockUpdateLabAnalysisQueueState = false;
    // A finished onboarding leaves before the routines and the scene subscription exist, and the
    // scene to load is left alone.
    if (tutorialService->HasFinishedInitialGuidedOnboarding())
    {
        ended = true;
        return;
    }
    SceneLoader::NextScene() = GetSceneToLoadForTutorialPart(currentTutorialPart);
    if (!SaveManager::playerData.firstSessionPassed)
    {
        if (auto credits = GameServices::GetService<CreditsService>())
            credits->AddCredits(CreditsNames::SC, GameBalanceManager::GameConstants().initialSoftCurrency,
                                CreditsPlacements::TUTORIAL);
        else
            engine::Log::Error("[Tutorial Flow] No credits service: the new player's starting coins wait", Channel);
    }
    if (digsiteFactory)
        tutorialDigsite = digsiteFactory(*this);
    if (museumFactory)
        tutorialMuseum = museumFactory(*this);
    // Only the routine whose scene loads first is told. This must follow the factories, as the
    // routines do not exist before them.
    if (ITutorialSceneRoutine* first = *SceneLoader::NextScene() == DigsiteScene ? tutorialDigsite.get()
                                                                                : tutorialMuseum.get())
        first->BeforeSceneLoad();
    sceneLoaded = SceneLoader::OnSceneLoaded().Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
    engine::Log::Info("<color=blue>INIT TUTORIAL</color>", Channel);
}

void TutorialController::OnSceneLoaded(const std::string& scene)
{
    if (ended)
        return;
    // Holds from the previous scene go before the new routine prepares its visit, since they may
    // point at objects that went with that scene.
    ReleaseAllHolds();
    if (scene == DigsiteScene)
    {
        SetBackKeyBlocked(false);
        if (tutorialDigsite)
            tutorialDigsite->OnSceneLoaded();
    }
    else if (scene == MuseumScene)
    {
        SetBackKeyBlocked(true);
        if (tutorialMuseum)
            tutorialMuseum->OnSceneLoaded();
    }
    else
        return;
    // The routine waits for loading to finish, by which time this controller may be gone; the weak
    // flag is checked before any member is used.
    std::weak_ptr<bool> life = alive;
    SceneLoader::AddLoadingFinishedCallback(
        [this, life]
        {
            if (auto living = life.lock(); living && *living)
                StartCurrentPartCoroutine();
        });
}

void TutorialController::Step()
{
    if (ended)
        return;
    // Raised before the run, because the routine reads the count to know which step to perform.
    ++mTutorialSteps;
    StartCurrentPartCoroutine();
    engine::Log::Info("<color=yellow>CHANGING TUTORIAL STEP: </color>" + std::to_string(mTutorialSteps), Channel);
}

void TutorialController::StartCurrentPartCoroutine()
{
    if (ended)
        return;
    ITutorialSceneRoutine* routine = nullptr;
    // A part past 3 matches neither scene, so nothing runs.
    if (currentTutorialPart == 0 || currentTutorialPart == 2)
        routine = tutorialDigsite.get();
    else if (currentTutorialPart == 1 || currentTutorialPart == 3)
        routine = tutorialMuseum.get();
    if (routine)
        routine->RunPart(currentTutorialPart);
}

void TutorialController::StartNewTutorialSection(const std::string& section)
{
    // Saving is allowed only from here to the end of this method, which makes the start of a
    // section the point a restart returns to.
    SaveManager::onboardingAllowSave = true;
    tutorialService->SetCurrentSectionName(section);
    tutorialService->CurrentTutorialSection = section;
    analytics.currentSection = section;
    // The flag is used up by the first section of the run. That section counts as a restart; those
    // after it are new ground and set the count back to 0.
    if (analytics.shouldSendTutorialRestartAnalytics)
    {
        tutorialService->IncrementCurrentPartRestarts();
        analytics.SendTutorialRestartAnalytics(section, tutorialService->GetCurrentPartRestarts());
        analytics.shouldSendTutorialRestartAnalytics = false;
    }
    else
    {
        tutorialService->SetCurrentPartRestarts(0);
        analytics.SendTutorialStartAnalytics(section);
    }
    analytics.SendTutorialStepAnalytics(1);
    // A failed save is logged and not passed on, so the tutorial continues and the saving
    // permission below is still withdrawn.
    try
    {
        tutorialService->SaveHeldBackRecords();
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[Tutorial Flow] The section \"" + section + "\" could not save: " + error.what(), Channel);
    }
    // Until the next section (or the end), what happens is redone after a restart.
    SaveManager::onboardingAllowSave = false;
}

void TutorialController::ChangeTutorialSceneRelatedPart(bool save)
{
    mTutorialSteps = 0;
    ++currentTutorialPart;
    tutorialService->SetCurrentTutorialPart(currentTutorialPart);
    // Without the save only the running part changes, and a restart begins from the part stored
    // before.
    if (save)
    {
        tutorialService->SetTutorialPart(currentTutorialPart);
        SaveManager::playerData.Save();
    }
    engine::Log::Info("<color=blue>CHANGING TUTORIAL PART: </color>" + std::to_string(currentTutorialPart), Channel);
}

void TutorialController::SetInputBlocked(bool blocked)
{
    // With no target there is no tap zone either, so no tap can end this hold; it lasts until it
    // is released or replaced.
    if (blocked)
        HoldScreenBlocker(nullptr, nullptr);
    else
        ReleaseScreenBlocker();
}

void TutorialController::TutorialEnded()
{
    // Set first, so that scene loads, steps and waiting callbacks arriving from now on do nothing.
    ended = true;
    sceneLoaded.Reset();
    lockUpdateLabAnalysisQueueState = false;
    ReleaseAllHolds();
    SetBackKeyBlocked(false);
}

// ---- The tap zone ----

void TutorialTapZone::Build()
{
    // The canvas is built on first use and then reused, so the click listener is added only once.
    if (zone_)
        return;
    auto* canvas = engine::ui::UiBuilder::CreateCanvas("TutorialTapCanvas", SortingOrder);
    canvas->gameObject().SetParent(&gameObject());
    auto* image = engine::ui::UiBuilder::CreateImage(canvas->gameObject(), "TutorialTapZone", {0, 0}, {0, 0, 0, 0});
    auto* button = image->gameObject().AddComponent<engine::ui::Button>();
    // The action is moved out before Hide, which clears onTap_, and runs after it, so an action
    // that shows the zone for the next step is not undone.
    button->onClick.AddListener(
        [this]
        {
            auto tap = std::move(onTap_);
            Hide();
            if (tap)
                tap();
        });
    zone_ = engine::Handle<engine::GameObject>(&image->gameObject());
    zone_->SetActive(false);
}

void TutorialTapZone::Show(engine::GameObject* target, std::function<void()> onTap)
{
    Build();
    target_ = engine::Handle<engine::GameObject>(target);
    // Follow looks at the world position first, so one left from an earlier call would win over
    // the new target.
    worldPosition_.reset();
    onTap_ = std::move(onTap);
    zone_->SetActive(true);
    // Placed at once, so the zone does not spend a frame at its previous spot.
    Follow();
}

void TutorialTapZone::ShowAtWorldPos(engine::Vector3 worldPosition, std::function<void()> onTap)
{
    Build();
    target_ = {};
    worldPosition_ = worldPosition;
    onTap_ = std::move(onTap);
    zone_->SetActive(true);
    Follow();
}

void TutorialTapZone::Hide()
{
    onTap_ = nullptr;
    target_ = {};
    worldPosition_.reset();
    if (zone_)
        zone_->SetActive(false);
}

bool TutorialTapZone::IsShown() const
{
    return zone_ && zone_->activeSelf();
}

void TutorialTapZone::Follow()
{
    auto* rect = zone_ ? zone_->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect)
        return;
    // A world position has no rectangle to copy, so the zone takes a fixed size around the
    // projected point. Without a main camera it stays where it is, and LateUpdate tries again.
    if (worldPosition_)
    {
        auto* camera = engine::Camera::main();
        if (!camera)
            return;
        const engine::Vector3 screen = camera->WorldToScreenPoint(*worldPosition_);
        rect->sizeDelta = engine::Vector2{WorldZoneSize, WorldZoneSize};
        rect->SetPosition({screen.x, screen.y});
        return;
    }
    auto* target = target_ ? target_->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!target)
        return;
    // The target's rectangle on the screen, in this canvas's design units.
    const engine::Rect screenRect = target->GetScreenRect();
    // The zone's own size gives the pixels per design unit: 200 pixels across for a size of 100 is
    // 2 per unit, so a target 300 pixels wide needs a size of 150. This is worked out again on
    // each call because the canvas scale can change.
    const engine::Rect own = rect->GetScreenRect();
    const engine::Vector2 size = rect->sizeDelta;
    const float perUnitX = size.x > 0 && own.width > 0 ? own.width / size.x : 0;
    const float perUnitY = size.y > 0 && own.height > 0 ? own.height / size.y : 0;
    // A zone without any size yet gives no scale, so the target's own size stands in; the next
    // LateUpdate can then measure properly.
    if (perUnitX > 0 && perUnitY > 0)
        rect->sizeDelta = engine::Vector2{screenRect.width / perUnitX, screenRect.height / perUnitY};
    else
        rect->sizeDelta = engine::Vector2{target->rect().width, target->rect().height};
    // The position is the middle of the target: a left edge at 100 with a width of 300 gives x =
    // 250.
    rect->SetPosition({screenRect.x + screenRect.width / 2, screenRect.y + screenRect.height / 2});
}

void TutorialTapZone::LateUpdate()
{
    // Repeated while shown, so the zone stays over a target that moves or changes size.
    if (IsShown())
        Follow();
}

TutorialTapZone* TutorialController::TapZone()
{
    // Made on first use and kept across scene loads, so one zone serves both the dig and the
    // museum.
    if (!tapZone)
    {
        engine::GameObject* holder = engine::GameObject::Create("TutorialTap");
        engine::GameObject::DontDestroyOnLoad(holder);
        tapZone = engine::Handle<TutorialTapZone>(holder->AddComponent<TutorialTapZone>());
    }
    return tapZone.Get();
}

std::function<void()> TutorialController::WrapTap(std::function<void()> onTap)
{
    // Each wrapped tap carries the number of its hold. If it gets 6 and a release raises the
    // counter to 7, a late tap with 6 no longer matches and is ignored.
    const uint64_t hold = ++blockerHold;
    std::weak_ptr<bool> life = alive;
    return [this, life, hold, onTap = std::move(onTap)]
    {
        auto living = life.lock();
        if (!living || !*living || hold != blockerHold)
            return;
        // The tap releases the hold before the step's own action runs.
        ReleaseScreenBlocker();
        if (onTap)
            onTap();
    };
}

void TutorialController::HoldScreenBlocker(engine::GameObject* target, std::function<void()> onTap)
{
    // A hold already up is replaced: its pending action must not run.
    ReleaseScreenBlocker();
    holdingBlocker = true;
    // The blocker gets no callback of its own; the tap arrives through the tap zone, which passes
    // it on through WrapTap.
    ScreenBlockerManager::Instance()->ActivateScreenBlocker(target, nullptr);
    if (target)
        TapZone()->Show(target, WrapTap(std::move(onTap)));
}

void TutorialController::HoldScreenBlockerWorldPos(engine::Vector3 worldPosition, std::function<void()> onTap)
{
    // The release comes before WrapTap takes its number; the other way round it would make the new
    // tap stale at once.
    ReleaseScreenBlocker();
    holdingBlocker = true;
    ScreenBlockerManager::Instance()->ActivateScreenBlockerWorldPos(worldPosition, nullptr);
    TapZone()->ShowAtWorldPos(worldPosition, WrapTap(std::move(onTap)));
}

void TutorialController::ReleaseScreenBlocker()
{
    // Raised even when nothing is held, so any tap wrapped earlier is void from here on.
    ++blockerHold;
    // The blocker is shared through its manager, so it is switched off only if this controller put
    // it up.
    if (holdingBlocker && ScreenBlockerManager::HasInstance())
        ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    if (auto* zone = tapZone.Get())
        zone->Hide();
    holdingBlocker = false;
}

void TutorialController::SetBackKeyBlocked(bool blocked)
{
    // Repeated calls change nothing, which keeps each added block paired with one removal.
    if (blocked == holdingBackKey)
        return;
    auto backKey = GameServices::GetService<BackKey::IBackKeyService>();
    if (!backKey)
    {
        if (blocked)
            engine::Log::Warning("[Tutorial Flow] No back-key service: the back key is not blocked", Channel);
        // Left false although a block was asked for, so the next request tries the service again.
        holdingBackKey = false;
        return;
    }
    if (blocked)
        backKey->AddBlock(BackKeyBlock);
    else
        backKey->RemoveBlock(BackKeyBlock);
    holdingBackKey = blocked;
}

void TutorialController::ReleaseAllHolds()
{
    // Either routine may be absent, as its factory is optional.
    ReleaseScreenBlocker();
    if (tutorialDigsite)
        tutorialDigsite->ReleaseHolds();
    if (tutorialMuseum)
        tutorialMuseum->ReleaseHolds();
}

void TutorialController::FailStep(const std::string& what)
{
    engine::Log::Error("[Tutorial Flow] Part " + std::to_string(currentTutorialPart) + " step " +
                           std::to_string(mTutorialSteps) + " ends without running: " + what,
                       Channel);
    // Released before stepping on: the next step may put up its own blocker or finger, which a
    // later release would take away. Moving on also keeps a failed step from leaving the player
    // stuck behind the blocker.
    ReleaseAllHolds();
    Step();
}

} // namespace Cretavale::Tutorial
