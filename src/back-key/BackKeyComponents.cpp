#include "back-key/BackKeyComponents.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "shell/ModalService.h"

namespace BackKey
{

namespace
{
std::shared_ptr<IBackKeyService> Service() { return ServiceLocator::GameServices::GetService<IBackKeyService>(); }
} // namespace

void BackKeyBlocker::OnEnable()
{
    if (auto service = Service())
        service->AddBlock(blockId);
}

void BackKeyBlocker::OnDisable()
{
    if (auto service = Service())
        service->RemoveBlock(blockId);
}

void BackKeyLinkToUIButton::OnEnable()
{
    auto service = Service();
    if (!service)
        return;
    auto* button = GetComponent<engine::ui::Button>();
    engine::Handle<engine::ui::Button> target(button);
    service->RegisterEvent(
        this,
        [target]
        {
            if (auto* pressed = target.Get())
                pressed->onClick.Invoke();
        },
        ignoreBlocks, ComponentPause, false);
}

void BackKeyLinkToUIButton::OnDisable()
{
    if (auto service = Service())
        service->UnregisterEvent(this);
}

void BackKeyBoundEvent::OnEnable()
{
    if (auto service = Service())
        service->RegisterEvent(this, [this] { backKeyAction.Invoke(); }, false, ComponentPause, false);
}

void BackKeyBoundEvent::OnDisable()
{
    if (auto service = Service())
        service->UnregisterEvent(this);
}

void BackKeyHomeExit::OnEnable()
{
    if (auto service = Service())
        service->RegisterEvent(this, [this] { ExecuteButtonAction(); }, false, ComponentPause, true);
}

void BackKeyHomeExit::OnDisable()
{
    if (auto service = Service())
        service->UnregisterEvent(this);
}

void BackKeyHomeExit::ExecuteButtonAction()
{
    auto modals = ServiceLocator::GameServices::GetService<Cretavale::ModalService>();
    if (!modals)
        return;
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = [&](const char* key) { return localization ? localization->Get(key).value_or("") : std::string(key); };
    using QuillGames::TolmarLocalization::TextKey;
    modals->ShowConfirmationModal(
        [] { engine::Engine::Current().Scenes().LoadScene(QuitGame::SceneName); }, nullptr,
        text(TextKey("MuseumClosePopup")), text(TextKey("MuseumConfirmClose")), text(TextKey("MuseumRefuseClose")));
}

void QuitGame::Start() { engine::Application::Quit(); }

void RegisterQuitGameScene(engine::SceneManager& scenes)
{
    scenes.Register(QuitGame::SceneName, [](engine::Scene& scene) {
        engine::GameObject::CreateIn(scene, "QuitGame")->AddComponent<QuitGame>();
    });
}

} // namespace BackKey
