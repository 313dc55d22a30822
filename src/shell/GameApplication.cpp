#include "shell/GameApplication.h"

#include "engine/core/Application.h"
#include "framework/ThreadingUtility.h"
#include "shell/GameInitialization.h"
#include "shell/GameScenes.h"

namespace Cretavale
{

GameApplication::GameApplication(engine::EngineOptions options)
    : engine_(std::make_unique<engine::Engine>(std::move(options))),
      services_(std::make_unique<ServiceLocator::ServiceContainer>())
{
}

GameApplication::~GameApplication()
{
    // A run that stopped after a number of frames has not quit yet: the services see the quitting signal (the
    // databases finish what is queued and close) before they go.
    engine_->Quit();
    startFailure_.Reset();
    // No behaviour outlives the services it uses.
    engine_->UnloadScenes();
    services_.reset();
    engine_.reset();
}

void GameApplication::Start()
{
    QuillGames::ThreadingUtility::MainThreadInitialize();
    startFailure_ = GameInitialization::Failed().Subscribe(
        [this](const std::string&)
        {
            startFailed_ = true;
            if (engine::Application::isHeadless())
                engine_->Quit();
        });
    StartGame(*engine_);
}

} // namespace Cretavale
