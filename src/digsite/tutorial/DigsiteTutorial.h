#pragma once

#include "digsite/expedition/ExpeditionConfig.h"
#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <memory>
#include <optional>
#include <string>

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
class ITutorialService;
class ModalService;
namespace Tutorial
{
class ITutorialController;
}
} // namespace Cretavale

namespace Cretavale::Digsite
{

class DigsiteController;
class EnergyManager;

// The dig scene's objects the first-dig tutorial needs.
class DigsiteTutorialModel final : public engine::Behaviour
{
public:
    engine::GameObject* touchToDigIndicator = nullptr; // hidden until the player is asked to tap
    DigsiteController* digsiteController = nullptr;
    EnergyManager* energyManager = nullptr;
    engine::ui::Button* goToLabButton = nullptr; // the results' return button
    // The digsite of both tutorial digs.
    Expedition::ExpeditionConfig expeditionConfig;
};

// The dig-scene half of the guided onboarding: it prepares a tutorial visit when the dig scene loads (the
// tutorial's bones and energy) and runs the steps of the first dig (Part1, tutorial part 0) and the second
// (Part3, part 2). One for the whole onboarding, owned by the tutorial controller, which calls OnSceneLoaded when
// "Digsite" has loaded and starts the current part's routine when loading has finished. Each routine run performs
// the one step the controller's counter names. Nothing runs once the onboarding is finished.
class DigsiteTutorialViewController
{
public:
    static constexpr const char* FirstSection = "First Expedition";
    static constexpr const char* FirstSectionKey = "dig_1";
    static constexpr const char* SecondSectionKey = "dig_2";
    static constexpr const char* CharacterNameKey = "profTriciaCharacterName";
    static constexpr double FirstDialogueDelaySeconds = 2.0;

    explicit DigsiteTutorialViewController(Tutorial::ITutorialController& controller);

    void OnSceneLoaded();
    void CheckTutorialPart1() { Part1().Forget(); }
    void CheckTutorialPart3() { Part3().Forget(); }
    engine::Task<void> Part1();
    engine::Task<void> Part3();
    void StepTutorial();

    DigsiteTutorialModel* Model() const { return Alive() ? model_ : nullptr; }
    const std::optional<Expedition::ExpeditionConfig>& Config() const { return config_; }

private:
    bool Alive() const { return model_ && modelLife_ && modelLife_->alive; }
    void ShowDialogue(std::vector<std::string> keys);
    void OnFirstBlockDestroyed();
    void OnFirstDigExit();
    void OnSecondDigExit();

    Tutorial::ITutorialController& controller_;
    DigsiteTutorialModel* model_ = nullptr;
    engine::LifePtr modelLife_;
    std::shared_ptr<ModalService> modalService_;
    std::shared_ptr<ITutorialService> tutorialService_;
    std::optional<Expedition::ExpeditionConfig> config_;
    engine::Subscription firstBlock_;
    engine::Subscription expeditionOver_;
};

} // namespace Cretavale::Digsite
