#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <functional>

namespace QuillGames::IncomeVault
{

// Tells its listeners when the application comes back from the background; going there tells nothing. Lives on
// the scene object "QLIncomeVault_ResumeNotifier", kept across scene loads.
class AppResumeNotifier : public engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "QLIncomeVault_ResumeNotifier";

    engine::SubscriptionId AddUnpausedListener(std::function<void()> listener)
    {
        return UnpausedCallback.Subscribe(std::move(listener)).Release();
    }
    void RemoveUnpausedListener(engine::SubscriptionId listener) { UnpausedCallback.Unsubscribe(listener); }
    size_t ListenerCount() const { return UnpausedCallback.Count(); }

    // The object, the component and its registration in the service locator.
    static AppResumeNotifier* CreateAndRegister();

protected:
    void OnApplicationPause(bool paused) override;

private:
    engine::Event<> UnpausedCallback;
};

} // namespace QuillGames::IncomeVault
