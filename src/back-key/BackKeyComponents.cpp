/*
 * Ties back-key blocks and entries to the time a component is enabled: OnEnable adds one and
 * OnDisable takes it away, with the component itself as the owner of an entry. The service is
 * looked up at each call, and without one these components do nothing.
 */
#include "back-key/BackKeyComponents.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"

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
    // Has to be the id that OnEnable added: if `blockId` changed in between, the old block would
    // stay and go on stopping presses.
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
            // Null when the object has no button. The press is still used up by this entry and
            // does not pass to the one below.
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

void QuitGame::Start() { engine::Application::Quit(); }

void RegisterQuitGameScene(engine::SceneManager& scenes)
{
    scenes.Register(QuitGame::SceneName, [](engine::Scene& scene) {
        engine::GameObject::CreateIn(scene, "QuitGame")->AddComponent<QuitGame>();
    });
}

} // namespace BackKey
