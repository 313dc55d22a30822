#include "screens/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace Cretavale
{

void SceneLoader::LoadScene(const std::string& sceneToLoad)
{
    IsLoadingScene = true;
    NextScene = sceneToLoad;
    engine::Engine::Current().Scenes().LoadSceneAsync(LoadScreenScene, engine::LoadSceneMode::Single);
}

void SceneLoader::AddLoadTask(engine::Task<void> loadTask)
{
    LoadTasks.push_back(std::move(loadTask));
}

void SceneLoader::AddLoadingFinishedCallback(std::function<void()> callback)
{
    if (!callback)
        return;
    if (!IsLoadingScene)
    {
        callback();
        return;
    }
    onLoadingFinished_.push_back(std::move(callback));
}

engine::Task<void> SceneLoader::FinishLoading()
{
    try
    {
        auto unload = engine::Engine::Current().Scenes().UnloadSceneAsync(LoadScreenScene);
        if (unload)
            co_await unload->AsTask();
        LoadTasks.clear();
        // A callback may queue another while they run; it belongs to this change too.
        while (!onLoadingFinished_.empty())
        {
            auto callbacks = std::move(onLoadingFinished_);
            onLoadingFinished_.clear();
            for (auto& callback : callbacks)
                callback();
        }
        OnSceneLoaded.Invoke(NextScene.value_or(HomeScene));
    }
    catch (...)
    {
        // The change is over either way; a stuck flag would hold every later callback for ever.
        IsLoadingScene = false;
        throw;
    }
    IsLoadingScene = false;
}

void SceneLoader::Reset()
{
    NextScene.reset();
    FirstLoad = false;
    museumBackAction = MuseumBackAction::NONE;
    IsLoadingScene = true;
    LoadTasks.clear();
    OnSceneLoaded.Clear();
    onLoadingFinished_.clear();
}

} // namespace Cretavale
