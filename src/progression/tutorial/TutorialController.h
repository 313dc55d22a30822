#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "progression/tutorial/ITutorialController.h"
#include "progression/tutorial/ITutorialSceneRoutine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale::Tutorial
{

class TutorialService;

// The tap in the tutorial's opening: a transparent button above the screen blocker (on a canvas of its own,
// under the finger's), kept over the target's rectangle (or a point of the world) every frame. The blocker lets
// touches through its opening; this catches the tap there first, so that a tap anywhere on the target (a lab card,
// not only its button) is the player's answer to the step.
class TutorialTapZone final : public engine::Behaviour
{
public:
    static constexpr int SortingOrder = 30001; // above the blocker (30000)
    static constexpr float WorldZoneSize = 200;

    void Show(engine::GameObject* target, std::function<void()> onTap);
    void ShowAtWorldPos(engine::Vector3 worldPosition, std::function<void()> onTap);
    void Hide();
    bool IsShown() const;
    engine::GameObject* Zone() const { return zone_.Get(); }

protected:
    void LateUpdate() override;

private:
    void Build();
    void Follow();

    engine::Handle<engine::GameObject> zone_;
    engine::Handle<engine::GameObject> target_;
    std::optional<engine::Vector3> worldPosition_;
    std::function<void()> onTap_;
};

// Drives the guided tutorial: keeps the current part (0 first dig, 1 first lab and museum, 2 second dig, 3 second
// lab and rewards) and step, picks the scene to open at start and the step to resume from, and runs the current
// part's routine each time the step advances (the dig's routine runs parts 0 and 2, the museum's 1 and 3).
//
// It owns the tutorial's holds on the player's input, the screen blocker and the back-key block "Tutorial", so that
// they are always released: a tap in the blocker's opening releases it before the step's own action runs, a
// failed step (FailStep) releases both, and the end of the tutorial releases everything. A step that fails ends
// with a log line and the tutorial goes on with the next step, so it never waits for ever.
class TutorialController final : public ITutorialController
{
public:
    using RoutineFactory = std::function<std::unique_ptr<ITutorialSceneRoutine>(TutorialController&)>;
    static constexpr const char* BackKeyBlock = "Tutorial";
    static constexpr const char* DigsiteScene = "Digsite";
    static constexpr const char* MuseumScene = "Museum";

    TutorialController(std::shared_ptr<TutorialService> service, RoutineFactory digsite, RoutineFactory museum);
    ~TutorialController() override;
    TutorialController(const TutorialController&) = delete;
    TutorialController& operator=(const TutorialController&) = delete;

    // Reads the stored part and section; when the guided onboarding is unfinished it sets the next scene, gives
    // a new player the starting soft currency, creates the scene routines and listens to scene loads.
    void Init();

    static std::string GetSceneToLoadForTutorialPart(int part);
    static int GetStepToRestartTutorialFrom(const std::optional<std::string>& section);

    // ITutorialController
    int CurrentStep() const override { return mTutorialSteps; }
    int CurrentPart() const override { return currentTutorialPart; }
    std::string CurrentSectionName() const override;
    void Step() override;
    void StartNewTutorialSection(const std::string& section) override;
    void ChangeTutorialSceneRelatedPart(bool save) override;
    void SetInputBlocked(bool blocked) override;
    TutorialAnalytics& Analytics() override { return analytics; }

    // The part's routine at the current step: part 0 and 2 the dig's, 1 and 3 the museum's.
    void StartCurrentPartCoroutine();
    // Called by the tutorial's end: no more scene loads are followed, and every hold is released.
    void TutorialEnded();
    bool HasEnded() const { return ended; }

    // While set, the lab's boxes do not finish and their countdowns stand still.
    bool lockUpdateLabAnalysisQueueState = false;

    // The screen blocker with an opening over `target` (a rectangle of the interface; none: the whole screen). A
    // tap in the opening releases the blocker and then runs `onTap`. Replaces an earlier hold.
    void HoldScreenBlocker(engine::GameObject* target, std::function<void()> onTap);
    void HoldScreenBlockerWorldPos(engine::Vector3 worldPosition, std::function<void()> onTap);
    // Takes the blocker down without running the pending tap action.
    void ReleaseScreenBlocker();
    bool IsHoldingScreenBlocker() const { return holdingBlocker; }
    // The tap in the opening (made on first use, kept across scenes).
    TutorialTapZone* TapZone();
    // The back-key block "Tutorial", added at most once.
    void SetBackKeyBlocked(bool blocked);
    bool IsHoldingBackKey() const { return holdingBackKey; }

    // A step that cannot run (its target is missing, a service failed): logged, every hold released, next step.
    void FailStep(const std::string& what);

    TutorialService& Service() const { return *tutorialService; }
    ITutorialSceneRoutine* DigsiteRoutine() const { return tutorialDigsite.get(); }
    ITutorialSceneRoutine* MuseumRoutine() const { return tutorialMuseum.get(); }

private:
    void OnSceneLoaded(const std::string& scene);
    void ReleaseAllHolds();
    std::function<void()> WrapTap(std::function<void()> onTap);

    std::shared_ptr<TutorialService> tutorialService;
    RoutineFactory digsiteFactory, museumFactory;
    std::unique_ptr<ITutorialSceneRoutine> tutorialDigsite;
    std::unique_ptr<ITutorialSceneRoutine> tutorialMuseum;
    TutorialAnalytics analytics;
    int mTutorialSteps = 0;
    int currentTutorialPart = 0;
    bool ended = false;
    bool holdingBlocker = false;
    bool holdingBackKey = false;
    uint64_t blockerHold = 0; // the hold a tap belongs to: a released or replaced hold's tap does nothing
    engine::Handle<TutorialTapZone> tapZone;
    engine::Subscription sceneLoaded;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Cretavale::Tutorial
