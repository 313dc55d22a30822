/*
 * Turns the engine's pause callback into a resume event on a component that one factory call
 * creates, keeps and registers.
 */
#include "economy/income-vault/AppResumeNotifier.h"

#include "engine/core/GameObject.h"
#include "framework/GameServices.h"

namespace QuillGames::IncomeVault
{

void AppResumeNotifier::OnApplicationPause(bool paused)
{
    if (!paused)
        UnpausedCallback.Invoke();
}

AppResumeNotifier* AppResumeNotifier::CreateAndRegister()
{
    auto* holder = engine::GameObject::Create(ObjectName);
    auto* notifier = holder->AddComponent<AppResumeNotifier>();
    engine::GameObject::DontDestroyOnLoad(holder);
    // Uses the component's existing shared ownership; a new shared_ptr from the raw pointer would
    // delete it twice.
    ServiceLocator::GameServices::RegisterService<AppResumeNotifier>(
        std::static_pointer_cast<AppResumeNotifier>(notifier->shared_from_this()));
    return notifier;
}

} // namespace QuillGames::IncomeVault
