#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ServiceLocator
{
class ServiceContainer;
}

namespace Cretavale
{

enum class MuseumBackAction
{
    NONE = 0,
    OPEN_LAB = 1,
    OPEN_DINOPEDIA = 2,
    OPEN_MUSEUM = 3
};

// What one run's scene changes keep; owned by the run's services container.
struct SceneLoaderState
{
    std::optional<std::string> nextScene;
    bool firstLoad = false;
    MuseumBackAction museumBackAction = MuseumBackAction::NONE;
    // True from the start of the run and from every LoadScene until the change has finished.
    bool isLoadingScene = true;
    std::vector<engine::Task<void>> loadTasks;
    std::vector<std::function<void()>> onLoadingFinished;
    engine::Event<const std::string&> onSceneLoaded;
};

// Every scene change passes through the "LoadScreen" scene; this holds what that scene needs to know: the
// target, the load tasks its objects register, and who wants to hear when the change is over. Its state belongs
// to the current services container (one run); using it with none running is a logic error.
class SceneLoader
{
public:
    static constexpr const char* LoadScreenScene = "LoadScreen";
    static constexpr const char* HomeScene = "Museum";

    static std::optional<std::string>& NextScene() { return State().nextScene; }
    static bool FirstLoad() { return State().firstLoad; }
    static void SetFirstLoad(bool value) { State().firstLoad = value; }
    static MuseumBackAction museumBackAction() { return State().museumBackAction; }
    static void SetMuseumBackAction(MuseumBackAction value) { State().museumBackAction = value; }
    static bool IsLoadingScene() { return State().isLoadingScene; }
    static std::vector<engine::Task<void>>& LoadTasks() { return State().loadTasks; }
    static engine::Event<const std::string&>& OnSceneLoaded() { return State().onSceneLoaded; }

    static void LoadScene(const std::string& sceneToLoad);
    static void AddLoadTask(engine::Task<void> loadTask);
    // At once when no change is in progress, otherwise at the end of the current one.
    static void AddLoadingFinishedCallback(std::function<void()> callback);
    // Unloads the loading scene, runs the queued callbacks, raises OnSceneLoaded, runs the callbacks its handlers
    // queued and clears IsLoadingScene. A callback that throws is logged; the others still run.
    static engine::Task<void> FinishLoading();

    static size_t PendingCallbackCount() { return State().onLoadingFinished.size(); }

private:
    static SceneLoaderState& State();
    // Bound to the container's life: a run that ends mid-change abandons it.
    static engine::Task<void> FinishLoadingIn(ServiceLocator::ServiceContainer* container);
    static void RunLoadingFinishedCallbacks(SceneLoaderState& state);
};

} // namespace Cretavale
