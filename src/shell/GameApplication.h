#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "framework/ServiceContainer.h"

#include <memory>

namespace Cretavale
{

// One run of the game as the executable owns it: the engine, then the services container above it. Destroyed in
// the reverse order, after the quitting signal: every service goes first (newest first; databases finish their queues
// and close, worker threads are joined), then the engine (scenes, then every pending wait cancelled). Nothing of the
// run is left when this object is gone.
class GameApplication
{
public:
    // Throws engine::DataFolderError when the data folder cannot be used.
    explicit GameApplication(engine::EngineOptions options);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Ties the quit token to this run and loads the first scene, which runs the start.
    void Start();

    // Whether the start stopped on an error. Headless, the run then quits at once (there is nobody to press Quit).
    bool StartFailed() const { return startFailed_; }

    engine::Engine& Engine() { return *engine_; }
    ServiceLocator::ServiceContainer& Services() { return *services_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ServiceLocator::ServiceContainer> services_;
    engine::Subscription startFailure_;
    bool startFailed_ = false;
};

} // namespace Cretavale
