#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>

namespace QuillGames
{

// A handler on the running engine's pause or quit signal, removed when this goes. Once that engine has gone
// there is nothing to remove, so services that outlive it in the locator go quietly. Handlers should hold their
// owner weakly.
class ApplicationEventSubscription
{
public:
    ApplicationEventSubscription() = default;
    ~ApplicationEventSubscription() { Reset(); }
    ApplicationEventSubscription(ApplicationEventSubscription&& other) noexcept { *this = std::move(other); }
    ApplicationEventSubscription& operator=(ApplicationEventSubscription&& other) noexcept;
    ApplicationEventSubscription(const ApplicationEventSubscription&) = delete;
    ApplicationEventSubscription& operator=(const ApplicationEventSubscription&) = delete;

    // Nothing when no engine runs.
    static ApplicationEventSubscription OnPause(std::function<void(bool paused)> handler);
    static ApplicationEventSubscription OnQuit(std::function<void()> handler);

    bool Active() const { return id_ != 0; }
    void Reset();

private:
    enum class Kind
    {
        Pause,
        Quit
    };
    Kind kind_ = Kind::Pause;
    uint64_t run_ = 0;
    engine::SubscriptionId id_ = 0;
};

} // namespace QuillGames
