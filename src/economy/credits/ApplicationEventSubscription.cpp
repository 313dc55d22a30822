/*
 * Ties a handler to the running engine's pause or quit signal and returns the owner of that
 * connection.
 */
#include "economy/credits/ApplicationEventSubscription.h"

#include "engine/core/Engine.h"

namespace QuillGames
{

ApplicationEventSubscription ApplicationEventSubscription::OnPause(std::function<void(bool paused)> handler)
{
    ApplicationEventSubscription subscription;
    // With no engine running the subscription stays empty and the handler is dropped, not kept for
    // a later engine.
    if (auto* engine = engine::Engine::TryCurrent())
        subscription.subscription_ = engine->App().pauseChanged.Subscribe(std::move(handler));
    return subscription;
}

ApplicationEventSubscription ApplicationEventSubscription::OnQuit(std::function<void()> handler)
{
    ApplicationEventSubscription subscription;
    if (auto* engine = engine::Engine::TryCurrent())
        subscription.subscription_ = engine->App().quitting.Subscribe(std::move(handler));
    return subscription;
}

} // namespace QuillGames
