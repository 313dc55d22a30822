#include "economy/credits/ApplicationEventSubscription.h"

#include "engine/core/Engine.h"

namespace QuillGames
{

ApplicationEventSubscription& ApplicationEventSubscription::operator=(ApplicationEventSubscription&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        kind_ = other.kind_;
        run_ = other.run_;
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

ApplicationEventSubscription ApplicationEventSubscription::OnPause(std::function<void(bool paused)> handler)
{
    ApplicationEventSubscription subscription;
    if (auto* engine = engine::Engine::TryCurrent())
    {
        subscription.kind_ = Kind::Pause;
        subscription.run_ = engine->RunId();
        subscription.id_ = engine->App().pauseChanged.Subscribe(std::move(handler));
    }
    return subscription;
}

ApplicationEventSubscription ApplicationEventSubscription::OnQuit(std::function<void()> handler)
{
    ApplicationEventSubscription subscription;
    if (auto* engine = engine::Engine::TryCurrent())
    {
        subscription.kind_ = Kind::Quit;
        subscription.run_ = engine->RunId();
        subscription.id_ = engine->App().quitting.Subscribe(std::move(handler));
    }
    return subscription;
}

void ApplicationEventSubscription::Reset()
{
    if (id_ == 0)
        return;
    auto* engine = engine::Engine::TryCurrent();
    if (engine && engine->RunId() == run_)
    {
        if (kind_ == Kind::Pause)
            engine->App().pauseChanged.Unsubscribe(id_);
        else
            engine->App().quitting.Unsubscribe(id_);
    }
    id_ = 0;
}

} // namespace QuillGames
