#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

enum class LoadSceneMode
{
    Single,
    Additive
};

// Progress of a scene load or unload. Progress stops at 0.9 while activation is held back.
class AsyncOperation
{
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Runs at once when already done.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    Task<void> AsTask() const { return source_.GetTask(); }
    auto operator co_await() const { return AsTask().operator co_await(); }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    void Finish(bool failed);

    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
    CompletionSource<void> source_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager
{
public:
    SceneManager();
    ~SceneManager();

    // Registers a scene by name; loading takes `loadFrames` frames before it can activate.
    void Register(const std::string& name, SceneBuilder builder, int loadFrames = 2);
    bool IsRegistered(const std::string& name) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Loads in the next frame.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order, without the one that survives loads.
    std::vector<Scene*> LoadedScenes() const;
    int sceneCount() const { return static_cast<int>(LoadedScenes().size()); }
    // Every scene whose objects are searched, the surviving one last.
    std::vector<Scene*> AllScenes() const;
    // The same with the active scene first: the order look-ups by name or tag search in.
    std::vector<Scene*> ScenesInSearchOrder() const;
    Scene& DontDestroyOnLoadScene() { return *persistent_; }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // Engine side: one step of loads and unloads, in the scenes phase of the frame.
    void Advance();
    // Destroys every scene; used at shutdown.
    void UnloadAll();

private:
    struct Registration
    {
        SceneBuilder builder;
        int loadFrames;
    };
    struct PendingLoad
    {
        std::string name;
        LoadSceneMode mode;
        int framesLeft;
        int framesTotal;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct PendingUnload
    {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };

    void Integrate(PendingLoad& load);
    void DestroyScene(Scene& scene);
    void RemoveScene(Scene* scene);

    std::map<std::string, Registration> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
    int nextHandle_ = 1;
};

} // namespace engine
