/*
 * Sets up the guided tutorial at application start and joins its dig, lab and museum sides to one
 * controller. Small adapters let the dig scene, the lab's analysis clock and the radar's
 * onboarding reach the tutorial through their own interfaces. StartTutorialController builds the
 * finger and the controller and publishes them as services. TryStartTutorial works apart from
 * them, on the tutorial service and the saved player record, and marks the first session.
 */
#include "guided-tutorial/GuidedTutorialStart.h"

#include "digsite/expedition/ExpeditionConfig.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "digsite/tutorial/DigsiteTutorial.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "guided-tutorial/MuseumTutorial.h"
#include "lab/LabSeams.h"
#include "legacy-save/SaveManager.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "progression/tutorial/TutorialService.h"
#include "session/UserInfoController.h"

#include <stdexcept>

namespace Cretavale::GuidedTutorial
{

using ServiceLocator::GameServices;

namespace
{

// The dig scene's half, as the controller runs it.
class DigsiteTutorialRoutine final : public Tutorial::ITutorialSceneRoutine
{
public:
    explicit DigsiteTutorialRoutine(Tutorial::TutorialController& controller) : view(controller) {}
    void OnSceneLoaded() override { view.OnSceneLoaded(); }
    // The dig builds its ground from the visit record as it loads: the tutorial's visit of the first digsite is
    // made first (the routine makes it again, with the tutorial's bones, once the scene is there).
    void BeforeSceneLoad() override
    {
        // A failure here is logged and swallowed, so the scene change that follows still goes
        // ahead.
        try
        {
            // Without a config for id 0 nothing is generated, and the current expedition data
            // stays as it was.
            if (auto config = Expedition::ExpeditionConfig::ShippedById(0))
                Expedition::ExpeditionModel::CurrentExpeditionData() =
                    Expedition::ExpeditionController::GenerateExpeditionData(*config, 1);
        }
        catch (const std::exception& error)
        {
            engine::Log::Error(std::string("[Tutorial Flow] The tutorial dig could not be prepared: ") + error.what(),
                               "tutorial");
        }
    }
    // Parts count from 0, the view's methods from 1: part 0 runs CheckTutorialPart1 and part 2
    // runs CheckTutorialPart3. Parts 1 and 3 belong to the museum's routine and are ignored here.
    void RunPart(int part) override
    {
        if (part == 0)
            view.CheckTutorialPart1();
        else if (part == 2)
            view.CheckTutorialPart3();
    }

private:
    Digsite::DigsiteTutorialViewController view;
};

// The controller's hold on the lab's clock.
class TutorialLabLock final : public Lab::ILabAnalysisLock
{
public:
    // Holds the controller weakly, so the registered lock does not prolong its life; once the
    // controller is gone, the lab counts as unlocked.
    explicit TutorialLabLock(std::weak_ptr<Tutorial::TutorialController> owner) : controller(std::move(owner)) {}
    bool IsLabAnalysisLocked() const override
    {
        auto held = controller.lock();
        return held && held->lockUpdateLabAnalysisQueueState;
    }

private:
    std::weak_ptr<Tutorial::TutorialController> controller;
};

// The radar's onboarding points with the tutorial's own finger.
class RadarTutorialFinger final : public PowerUps::ITutorialFinger
{
public:
    // Shares the finger that is registered as TutorialFingerService, so the radar and the tutorial
    // steps move one and the same finger.
    explicit RadarTutorialFinger(std::shared_ptr<Tutorial::TutorialFingerService> theFinger)
        : finger_(std::move(theFinger))
    {
    }
    void LoadFingerAssets() override { finger_->LoadFingerAssets(); }
    void SetFingerPosition(engine::GameObject* target) override { finger_->SetFingerPosition(target); }
    void DespawnFinger() override { finger_->DespawnFinger(); }
    void ReleaseFingerAssets() override { finger_->ReleaseFingerAssets(); }

private:
    std::shared_ptr<Tutorial::TutorialFingerService> finger_;
};

} // namespace

engine::Task<void> StartTutorialController()
{
    // Checked before anything is registered, so a failed start leaves no finger services behind.
    auto service = GameServices::GetService<Tutorial::TutorialService>();
    if (!service)
        throw std::logic_error("the tutorial controller needs the tutorial service, which is not registered");

    Tutorial::TutorialFingerService::RegisterFingerTemplate();
    auto finger = std::make_shared<Tutorial::TutorialFingerService>();
    GameServices::RegisterService<Tutorial::TutorialFingerService>(finger);
    GameServices::RegisterService<PowerUps::ITutorialFinger>(std::make_shared<RadarTutorialFinger>(finger));

    // The factories receive the controller as an argument because the local variable has no value
    // until make_shared returns. What they create keeps a reference to the controller, not a
    // shared pointer, which avoids an ownership cycle.
    auto controller = std::make_shared<Tutorial::TutorialController>(
        service,
        [](Tutorial::TutorialController& owner) { return std::make_unique<DigsiteTutorialRoutine>(owner); },
        [](Tutorial::TutorialController& owner) { return std::make_unique<MuseumTutorialViewController>(owner); });
    // Init runs before the registrations, so nobody can fetch a controller from the services that
    // has not been initialised.
    controller->Init();
    // Both registrations hold the same object, once by its own type and once by its interface.
    GameServices::RegisterService<Tutorial::TutorialController>(controller);
    GameServices::RegisterService<Tutorial::ITutorialController>(controller);
    GameServices::RegisterService<Lab::ILabAnalysisLock>(std::make_shared<TutorialLabLock>(controller));
    co_return;
}

engine::Task<void> TryStartTutorial()
{
    auto service = GameServices::GetService<Tutorial::TutorialService>();
    // Without the tutorial service the onboarding counts as not finished, and the player record
    // alone decides.
    const bool tutorialDone = service && service->HasFinishedInitialGuidedOnboarding();
    // A reference, so that the flag set below lands in the shared record that Save writes.
    PlayerData& player = SaveManager::playerData;
    if (tutorialDone || player.firstSessionPassed)
        co_return;
    engine::Log::Info(std::string("<color=yellow>FIRST PLAY - INIT TUTORIAL - </color>Tut Done:") +
                      (tutorialDone ? "True" : "False") + " First Session: " +
                      (player.firstSessionPassed ? "True" : "False"));
    // Comes before the flag is stored: if it throws, firstSessionPassed stays unset and the next
    // start tries again.
    UserInfoController::Instance()->SetFirstSession();
    player.firstSessionPassed = true;
    player.Save();
    co_return;
}

} // namespace Cretavale::GuidedTutorial
