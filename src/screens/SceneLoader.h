#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale
{

enum class MuseumBackAction
{
    NONE = 0,
    OPEN_LAB = 1,
    OPEN_DINOPEDIA = 2,
    OPEN_MUSEUM = 3
};

// Every scene change passes through the "LoadScreen" scene; this holds what that scene needs to know: the
// target, the load tasks its objects register, and who wants to hear when the change is over.
class SceneLoader
{
public:
    static constexpr const char* LoadScreenScene = "LoadScreen";
    static constexpr const char* HomeScene = "Museum";

    static inline std::optional<std::string> NextScene;
    static inline bool FirstLoad = false;
    static inline MuseumBackAction museumBackAction = MuseumBackAction::NONE;
    // True from process start and from every LoadScene until the change has finished.
    static inline bool IsLoadingScene = true;
    static inline std::vector<engine::Task<void>> LoadTasks;
    static inline engine::Event<const std::string&> OnSceneLoaded;

    static void LoadScene(const std::string& sceneToLoad);
    static void AddLoadTask(engine::Task<void> loadTask);
    // At once when no change is in progress, otherwise at the end of the current one.
    static void AddLoadingFinishedCallback(std::function<void()> callback);
    // Unloads the loading scene, runs the queued callbacks, raises OnSceneLoaded and clears IsLoadingScene.
    static engine::Task<void> FinishLoading();

    static size_t PendingCallbackCount() { return onLoadingFinished_.size(); }
    // Process-start state, for a second run in one process.
    static void Reset();

private:
    static inline std::vector<std::function<void()>> onLoadingFinished_;
};

} // namespace Cretavale
