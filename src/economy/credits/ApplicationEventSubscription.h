#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace QuillGames
{

// A handler on the running engine's pause or quit signal, removed when this goes. Once that engine has gone
// there is nothing to remove, so services that outlive it go quietly. Handlers should hold their owner weakly.
class ApplicationEventSubscription
{
public:
    // Nothing when no engine runs.
    static ApplicationEventSubscription OnPause(std::function<void(bool paused)> handler);
    static ApplicationEventSubscription OnQuit(std::function<void()> handler);

    bool Active() const { return subscription_.Active(); }
    void Reset() { subscription_.Reset(); }

private:
    engine::Subscription subscription_;
};

} // namespace QuillGames
