#include "digsite/tutorial/DigsiteTutorial.h"

#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/EnergyManager.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "progression/tutorial/ITutorialController.h"
#include "screens/ModalService.h"
#include "tutorial-gate/ITutorialService.h"

namespace Cretavale::Digsite
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "tutorial";

std::string Localized(const std::string& key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}
} // namespace

DigsiteTutorialViewController::DigsiteTutorialViewController(Tutorial::ITutorialController& controller)
    : controller_(controller)
{
}

void DigsiteTutorialViewController::OnSceneLoaded()
{
    tutorialService_ = GameServices::GetService<ITutorialService>();
    if (!tutorialService_ || tutorialService_->HasFinishedInitialGuidedOnboarding())
        return;
    model_ = engine::FindObjectOfType<DigsiteTutorialModel>();
    modalService_ = GameServices::GetService<ModalService>();
    if (!model_)
    {
        modelLife_.reset();
        return;
    }
    modelLife_ = model_->Life();
    if (!config_)
        config_ = model_->expeditionConfig;
    try
    {
        Expedition::ExpeditionModel::CurrentExpeditionData() =
            Expedition::ExpeditionController::GenerateExpeditionData(*config_, 1);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[Tutorial Flow] The tutorial dig could not be built: " + std::string(error.what()),
                           Channel);
        return;
    }
    if (model_->energyManager)
        model_->energyManager->OverrideMaximumEnergy(tutorialService_->DigsiteEnergyOverride());
    engine::Log::Info("Tutorial Digsite Scene Loaded", Channel);
}

void DigsiteTutorialViewController::StepTutorial()
{
    const int before = controller_.CurrentStep();
    controller_.Step();
    engine::Log::Info("[Tutorial Flow] StepTutorial: " + std::to_string(before) + " -> " +
                          std::to_string(controller_.CurrentStep()),
                      Channel);
}

void DigsiteTutorialViewController::ShowDialogue(std::vector<std::string> keys)
{
    std::vector<std::string> texts;
    for (const auto& key : keys)
        texts.push_back(Localized(key));
    if (!modalService_)
    {
        StepTutorial();
        return;
    }
    modalService_->ShowDialogueModal(CharacterNameKey, std::move(texts), [this] { StepTutorial(); });
}

engine::Task<void> DigsiteTutorialViewController::Part1()
{
    co_await engine::EndOfFrame();
    const int step = controller_.CurrentStep();
    engine::Log::Info("[Test Tutorial] Part1: " + std::to_string(step), Channel);
    if (!Alive())
        co_return;
    switch (step)
    {
    case 0:
        controller_.StartNewTutorialSection(FirstSection);
        controller_.Analytics().SendTutorialStartSectionAnalytics(FirstSectionKey);
        StepTutorial();
        break;
    case 1:
        co_await engine::Delay(FirstDialogueDelaySeconds);
        co_await engine::EndOfFrame();
        if (!Alive())
            co_return;
        ShowDialogue({"OnboardingFirstDig1", "OnboardingFirstDig2", "OnboardingFirstDig3"});
        controller_.Analytics().SendTutorialStepAnalytics(2);
        break;
    case 2:
        if (model_->touchToDigIndicator)
            model_->touchToDigIndicator->SetActive(true);
        if (model_->digsiteController)
            firstBlock_ =
                model_->digsiteController->OnBlockDestroyed.Subscribe([this](BlockSlot*) { OnFirstBlockDestroyed(); });
        break;
    case 3:
        if (model_->digsiteController)
            expeditionOver_ = model_->digsiteController->onExpeditionOver.Subscribe([this] { StepTutorial(); });
        break;
    case 4:
        expeditionOver_ = {};
        ShowDialogue({"OnboardingFirstDig4"});
        break;
    case 5:
        if (model_->goToLabButton)
        {
            // The button's own action (leaving the dig) is its persistent listener and stays.
            model_->goToLabButton->onClick.RemoveAllListeners();
            model_->goToLabButton->onClick.AddListener([this] { OnFirstDigExit(); });
        }
        break;
    default:
        break;
    }
}

void DigsiteTutorialViewController::OnFirstBlockDestroyed()
{
    StepTutorial();
    if (Alive() && model_->touchToDigIndicator)
        model_->touchToDigIndicator->SetActive(false);
    firstBlock_ = {};
}

void DigsiteTutorialViewController::OnFirstDigExit()
{
    controller_.Analytics().SendTutorialEndAnalytics();
    controller_.Analytics().SendTutorialFinishSectionAnalytics(FirstSectionKey);
    controller_.ChangeTutorialSceneRelatedPart(true);
}

engine::Task<void> DigsiteTutorialViewController::Part3()
{
    co_await engine::EndOfFrame();
    const int step = controller_.CurrentStep();
    engine::Log::Info("[Tutorial Flow] Part3: " + std::to_string(step), Channel);
    if (!Alive())
        co_return;
    switch (step)
    {
    case 0:
        controller_.SetInputBlocked(false);
        co_await engine::EndOfFrame();
        StepTutorial();
        break;
    case 1:
        if (model_->goToLabButton)
        {
            model_->goToLabButton->onClick.RemoveAllListeners();
            model_->goToLabButton->onClick.AddListener([this] { OnSecondDigExit(); });
        }
        break;
    default:
        break;
    }
}

void DigsiteTutorialViewController::OnSecondDigExit()
{
    controller_.Analytics().SendTutorialFinishSectionAnalytics(SecondSectionKey);
    controller_.ChangeTutorialSceneRelatedPart(true);
}

} // namespace Cretavale::Digsite
