#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"
#include "progression/tutorial/ITutorialSceneRoutine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
}

namespace Cretavale
{
class ModalService;
namespace Widgets
{
class NavigationBar;
}
namespace LabScreens
{
class LabPanel;
class FossilRevealPanel;
} // namespace LabScreens
namespace Museum
{
class MuseumController;
}
namespace Tutorial
{
class TutorialController;
class TutorialFingerService;
} // namespace Tutorial
} // namespace Cretavale

namespace Cretavale::GuidedTutorial
{

// The museum scene's objects the museum half of the tutorial points at. Built with the scene; a reference that is
// missing makes the step that needs it end with a log line.
class MuseumTutorialModel final : public QuillGames::SceneSingleton<MuseumTutorialModel>
{
public:
    LabScreens::LabPanel* labPanel = nullptr;
    Widgets::NavigationBar* navigationBar = nullptr;
    LabScreens::FossilRevealPanel* fossilRevealPanel = nullptr;
    engine::GameObject* visitorsManager = nullptr; // the room's visitors, hidden while the lab is explained
    Museum::MuseumController* museumController = nullptr;
    engine::ui::Button* rotateButton = nullptr;
    engine::ui::Button* confirmButton = nullptr;
    engine::ui::Button* toggleCustomizationButton = nullptr;
    std::string dinossaurToPlaceInEditMode; // the dinosaur the first lab visit completes
    engine::GameObject* expeditionScreenButton = nullptr; // the bar's expedition tab
    // The expedition map: the card of the first digsite (the map names its cards "ExpeditionCard<id>") and the
    // details popup's button that starts the dig, looked up by name under the map's screen when the step runs,
    // since the map fills itself when it opens.
    engine::GameObject* expeditionCanvas = nullptr;
    std::string firstExpeditionButtonName = "ExpeditionCard0";
    std::string startDigsiteButtonName = "EnterButton";
    // The museum objects' reward balloons: the first shown group under this name is the one to collect.
    std::string rewardBalloonGroupName = "RewardBalloons";
};

// The museum half of the guided tutorial: part 1 (the first lab visit, placing and turning the first dinosaur, the
// way to the second dig) and part 3 (the second lab visit and collecting a museum object's rewards, which ends the
// tutorial). Each pass runs the one step the controller's counter names; steps that wait for the player advance
// from the dialogue's close or the tap in the blocker's opening.
class MuseumTutorialViewController final : public Tutorial::ITutorialSceneRoutine
{
public:
    static constexpr engine::Vector3 fingerOffsetFossilCard{50, 10, 0};
    static constexpr engine::Vector3 fingerOffsetHurryAnalysis{60, 40, 0};
    static constexpr double LabWaitMs = 3000;
    static constexpr double ExpeditionWaitMs = 500;

    explicit MuseumTutorialViewController(Tutorial::TutorialController& controller);
    ~MuseumTutorialViewController() override;

    // ITutorialSceneRoutine
    void OnSceneLoaded() override;
    void RunPart(int part) override;
    void ReleaseHolds() override;

    void CheckTutorialPart2() { Part2().Forget(); }
    void CheckTutorialPart4() { Part4().Forget(); }
    engine::Task<void> Part2();
    engine::Task<void> Part4();
    void StepTutorial();

    bool GotHereFromTutorialLoadProgress() const { return gotHereFromTutorialLoadProgress; }
    MuseumTutorialModel* Model() const;

private:
    engine::Task<void> Pass(int part);
    engine::Task<void> Part2Step(int step);
    engine::Task<void> Part4Step(int step);
    engine::Task<void> SetBackKeyAndShowDialogModal(std::string speaker, std::vector<std::string> keys);
    // The same with up to three keys.
    engine::Task<void> Dialogue(const char* speaker, const char* first, const char* second = nullptr,
                                const char* third = nullptr);
    void SetFingerToPointAtObjectAndStepTutorial(engine::GameObject* target, engine::ui::Button* button,
                                                 engine::Vector3 offset, engine::Vector3 rotation,
                                                 engine::Vector3 scale);
    void SetFingerOnButtonAndStepTutorial(engine::ui::Button* button, engine::Vector3 rotation, engine::Vector3 scale,
                                          std::function<void()> callback);
    void WaitForRevealThenEndLab(const std::string& sectionKey);
    void OpenLab();
    void ShowVisitors(bool shown);
    void SetCameraLocked(bool locked);
    engine::ui::Button* FindExpeditionButton(const std::string& name) const;

    Tutorial::TutorialController& controller;
    engine::Handle<MuseumTutorialModel> model;
    std::shared_ptr<ModalService> modalService;
    std::shared_ptr<Tutorial::TutorialFingerService> fingerService;
    bool gotHereFromTutorialLoadProgress = true;
    engine::Subscription revealClosed;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Builds the museum scene's tutorial references from its objects (the lab tab, the reveal room, the edit buttons).
MuseumTutorialModel* AddMuseumTutorialModel(engine::GameObject& sceneRoot, Museum::MuseumController& museum,
                                            Widgets::NavigationBar* bar, LabScreens::LabPanel* lab);

} // namespace Cretavale::GuidedTutorial
