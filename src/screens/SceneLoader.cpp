#include "screens/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"

namespace Cretavale
{

SceneLoaderState& SceneLoader::State()
{
    return ServiceLocator::ServiceContainer::Require("SceneLoader").State<SceneLoaderState>();
}

void SceneLoader::LoadScene(const std::string& sceneToLoad)
{
    auto& state = State();
    state.isLoadingScene = true;
    state.nextScene = sceneToLoad;
    engine::Engine::Current().Scenes().LoadSceneAsync(LoadScreenScene, engine::LoadSceneMode::Single);
}

void SceneLoader::AddLoadTask(engine::Task<void> loadTask)
{
    State().loadTasks.push_back(std::move(loadTask));
}

void SceneLoader::AddLoadingFinishedCallback(std::function<void()> callback)
{
    if (!callback)
        return;
    auto& state = State();
    if (!state.isLoadingScene)
    {
        callback();
        return;
    }
    state.onLoadingFinished.push_back(std::move(callback));
}

void SceneLoader::RunLoadingFinishedCallbacks(SceneLoaderState& state)
{
    // A callback may queue another while they run; it belongs to this change too. One that throws is logged and
    // the others still run.
    while (!state.onLoadingFinished.empty())
    {
        auto callbacks = std::move(state.onLoadingFinished);
        state.onLoadingFinished.clear();
        for (auto& callback : callbacks)
        {
            try
            {
                callback();
            }
            catch (const std::exception& error)
            {
                engine::Log::Error(std::string("A loading-finished callback failed: ") + error.what(), "scenes");
            }
        }
    }
}

engine::Task<void> SceneLoader::FinishLoading()
{
    // The state belongs to the run's container; this task ends (cancelled) if the run does first.
    auto* container = &ServiceLocator::ServiceContainer::Require("SceneLoader");
    return FinishLoadingIn(container);
}

engine::Task<void> SceneLoader::FinishLoadingIn(ServiceLocator::ServiceContainer* container)
{
    auto& state = container->State<SceneLoaderState>();
    try
    {
        auto unload = engine::Engine::Current().Scenes().UnloadSceneAsync(LoadScreenScene);
        if (unload)
            co_await unload->AsTask();
        state.loadTasks.clear();
        RunLoadingFinishedCallbacks(state);
        const std::string loaded = state.nextScene.value_or(HomeScene);
        engine::Log::Info("Scene " + loaded + " loaded", "scenes");
        state.onSceneLoaded.Invoke(loaded);
        // Queued by a scene-loaded handler: the change is still under way, so they belong to it.
        RunLoadingFinishedCallbacks(state);
    }
    catch (...)
    {
        // The change is over either way; a stuck flag would hold every later callback for ever.
        state.isLoadingScene = false;
        throw;
    }
    state.isLoadingScene = false;
}

} // namespace Cretavale
