/*
 * Ties a back-key handler to the time the component is enabled: enabling registers it, disabling
 * removes it under the same owner, and the handler opens a confirmation whose yes loads the quit
 * scene. The services are looked up at each use, and without the back-key or modal service the
 * step does nothing.
 */
#include "popups/BackKeyHomeExit.h"

#include "back-key/BackKeyComponents.h"
#include "back-key/IBackKeyService.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "screens/ModalService.h"

#include <string>

namespace BackKey
{

namespace
{
std::shared_ptr<IBackKeyService> Service() { return ServiceLocator::GameServices::GetService<IBackKeyService>(); }
} // namespace

void BackKeyHomeExit::OnEnable()
{
    // The handler captures a raw this, so OnDisable has to end the registration before the
    // component goes away.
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
    // Without a localization service the key itself is shown; with one, a key it does not know
    // gives empty text.
    auto text = [&](const char* key) { return localization ? localization->Get(key).value_or("") : std::string(key); };
    using QuillGames::TolmarLocalization::TextKey;
    modals->ShowConfirmationModal(
        [] { engine::Engine::Current().Scenes().LoadScene(QuitGame::SceneName); }, nullptr,
        text(TextKey("MuseumClosePopup")), text(TextKey("MuseumConfirmClose")), text(TextKey("MuseumRefuseClose")));
}

} // namespace BackKey

