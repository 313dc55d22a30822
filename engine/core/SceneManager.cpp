/*
 * Queues load and unload requests and carries them out in Advance. Advance does the unloads first,
 * then counts down the waiting loads and integrates at most one: build, wake, make active if
 * needed, raise sceneLoaded, finish the operation. An unloaded scene passes through DestroyScene,
 * sceneUnloaded and RemoveScene in that order, so listeners still get a live Scene. Builders,
 * listeners and completion handlers may call back into the manager, which is why several lists are
 * copied or moved out before they are walked.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine
{

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback)
{
    // An exception from a callback run here reaches the caller; in Finish it is logged.
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Finish(bool failed)
{
    // Set before the callbacks run, so one that calls OnCompleted again is served at once instead
    // of joining a list already taken.
    done_ = true;
    failed_ = failed;
    progress_ = 1.0f;
    auto callbacks = std::move(callbacks_);
    for (auto& callback : callbacks)
    {
        try
        {
            callback(*this);
        }
        catch (const std::exception& error)
        {
            Log::Exception(error);
        }
    }
    // The task is resolved after the handlers have run, and on failure too, so awaiting code has
    // to look at failed().
    source_.TrySetResult();
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1))
{
    persistent_->loaded_ = true;
    // There is always an active scene, as on the device.
    auto untitled = std::make_unique<Scene>("Untitled", nextHandle_++);
    untitled->loaded_ = true;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager()
{
    // Loads and unloads the engine does not live to finish end their waiters as cancelled; their completion
    // handlers do not run.
    for (auto& load : loads_)
        load.operation->source_.TrySetCanceled();
    for (auto& unload : unloads_)
        unload.operation->source_.TrySetCanceled();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder, int loadFrames)
{
    // Replaces an earlier registration of that name. A load already queued uses the new builder
    // but keeps its old frame count.
    registry_[name] = Registration{std::move(builder), std::max(0, loadFrames)};
}

bool SceneManager::IsRegistered(const std::string& name) const { return registry_.count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    auto found = registry_.find(name);
    if (found == registry_.end())
    {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    int frames = found->second.loadFrames;
    loads_.push_back({name, mode, frames, frames, operation});
    return operation;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    auto operation = LoadSceneAsync(name, mode);
    // The load just queued is the last one. With no frames left it can activate in the next
    // Advance, unless an earlier load goes first or is still waiting.
    if (operation)
        loads_.back().framesLeft = 0;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    Scene* scene = GetSceneByName(name);
    if (!scene)
    {
        Log::Error("Scene to unload is invalid: " + name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    unloads_.push_back({name, operation});
    return operation;
}

bool SceneManager::SetActiveScene(Scene* scene)
{
    if (!scene || !scene->isLoaded() || scene == persistent_.get())
        return false;
    if (scene == active_)
        return true;
    Scene* previous = active_;
    // Switched before the event, so listeners asking for the active scene get the new one. The
    // previous scene is null when the old one was removed.
    active_ = scene;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const
{
    for (auto& scene : scenes_)
        if (scene->name() == name && !scene->unloading_)
            return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> list;
    for (auto& scene : scenes_)
        if (scene->isLoaded())
            list.push_back(scene.get());
    return list;
}

std::vector<Scene*> SceneManager::AllScenes() const
{
    auto list = LoadedScenes();
    list.push_back(persistent_.get());
    return list;
}

std::vector<Scene*> SceneManager::ScenesInSearchOrder() const
{
    std::vector<Scene*> order;
    if (active_)
        order.push_back(active_);
    for (Scene* scene : AllScenes())
        if (scene != active_)
            order.push_back(scene);
    return order;
}

void SceneManager::Advance()
{
    if (!unloads_.empty())
    {
        // Unloads requested by the listeners below land in the emptied list and wait for the next
        // Advance.
        auto unloads = std::move(unloads_);
        unloads_.clear();
        for (auto& unload : unloads)
        {
            // Looked up only now, so a second request for a scene that is already gone ends as
            // failed.
            Scene* scene = GetSceneByName(unload.name);
            if (!scene)
            {
                unload.operation->Finish(true);
                continue;
            }
            DestroyScene(*scene);
            sceneUnloaded.Invoke(*scene);
            RemoveScene(scene);
            unload.operation->Finish(false);
        }
    }

    bool blocked = false;
    bool integrated = false;
    for (size_t i = 0; i < loads_.size();)
    {
        auto& load = loads_[i];
        // Loading shows its progress for a frame before the scene activates.
        bool ready = load.framesLeft == 0;
        if (!ready)
        {
            --load.framesLeft;
            // With 2 frames this gives 0.45, then 0.9, and the third Advance can activate.
            // framesTotal is not zero here, because framesLeft started equal to it and has not run
            // out.
            load.operation->progress_ =
                0.9f * static_cast<float>(load.framesTotal - load.framesLeft) / static_cast<float>(load.framesTotal);
        }
        if (ready && !load.operation->allowActivation_)
            load.operation->progress_ = 0.9f;
        // Loads activate one per frame, in the order they were asked for.
        if (ready && load.operation->allowActivation_ && !blocked && !integrated)
        {
            // Moved out and erased first: Integrate runs code that may queue more loads, and
            // growing loads_ would invalidate the reference.
            PendingLoad taken = std::move(load);
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            Integrate(taken);
            integrated = true;
            continue;
        }
        // A load still counting or held back keeps the later ones from activating, though they go
        // on counting down.
        blocked = true;
        ++i;
    }
}

void SceneManager::Integrate(PendingLoad& load)
{
    if (load.mode == LoadSceneMode::Single)
    {
        // A copy, because RemoveScene edits scenes_. With several old scenes the active role can
        // pass from one to the next, raising activeSceneChanged each time.
        auto old = LoadedScenes();
        for (Scene* scene : old)
        {
            DestroyScene(*scene);
            sceneUnloaded.Invoke(*scene);
            RemoveScene(scene);
        }
    }

    auto owned = std::make_unique<Scene>(load.name, nextHandle_++);
    Scene* scene = owned.get();
    scenes_.push_back(std::move(owned));
    try
    {
        registry_.at(load.name).builder(*scene);
    }
    catch (const std::exception& error)
    {
        Log::Exception("Scene '" + load.name + "' failed to build: " + error.what());
        DestroyScene(*scene);
        RemoveScene(scene);
        load.operation->Finish(true);
        return;
    }

    // Has to come before SetActiveScene, which refuses a scene that is not loaded.
    scene->loaded_ = true;
    // Waking objects may add or remove roots, so the loop walks a copy.
    auto roots = scene->roots_;
    for (auto& root : roots)
        root->UpdateLive(true);

    if (load.mode == LoadSceneMode::Single || !active_)
        SetActiveScene(scene);

    load.operation->progress_ = 1.0f;
    sceneLoaded.Invoke(*scene, load.mode);
    load.operation->Finish(false);
}

void SceneManager::DestroyScene(Scene& scene)
{
    scene.unloading_ = true;
    // The copy keeps the roots alive and the loops valid if handlers change roots_. Every root
    // gets its disable pass before any gets its destroy pass, and marking comes last.
    auto roots = scene.roots_;
    for (auto& root : roots)
        root->RunDisableTree();
    for (auto& root : roots)
        root->RunDestroyTree();
    for (auto& root : roots)
        root->MarkDestroyedTree();
    scene.roots_.clear();
    scene.loaded_ = false;
}

void SceneManager::RemoveScene(Scene* scene)
{
    // The scene object stays alive until the end of this call chain's caller: events got a reference.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
    if (it == scenes_.end())
        return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene)
    {
        // Cleared first, so activeSceneChanged reports null as the previous scene and not the one
        // being removed.
        active_ = nullptr;
        auto loaded = LoadedScenes();
        // The earliest loaded scene takes over. The persistent scene is not in this list, so
        // active_ stays null when nothing else is loaded.
        if (!loaded.empty())
            SetActiveScene(loaded.front());
    }
}

// Raises no sceneUnloaded and leaves the Scene objects in scenes_. The persistent scene is marked
// loaded again because DestroyScene clears the flag.
void SceneManager::UnloadAll()
{
    auto loaded = LoadedScenes();
    for (Scene* scene : loaded)
        DestroyScene(*scene);
    DestroyScene(*persistent_);
    persistent_->loaded_ = true;
}

} // namespace engine
