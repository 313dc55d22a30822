#pragma once

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Image;
class Text;
class Button;
} // namespace engine::ui

namespace Cretavale
{

// The loading scene's controller: runs the start behind the bar the first time, then loads the target scene
// on top of itself, waits for the load tasks its objects register and hands over to the scene loader.
class LoadScreen final : public engine::Behaviour
{
public:
    std::string sceneToLoad = "Museum";
    engine::ui::Image* loadBar = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Text* versionText = nullptr;
    engine::ui::Text* userIdText = nullptr;
    // Shown instead of the bar's progress when the start stops on an error.
    engine::GameObject* errorPanel = nullptr;
    engine::ui::Text* errorText = nullptr;

    void SetLoadAmount(float loadProgress);
    // The bar's value as last shown.
    float ShownAmount() const { return shownAmount; }

protected:
    void Start() override;

private:
    engine::Task<void> SetFirebaseUserId();
    engine::Routine LoadSceneRoutine();
    // Shows what the failed step means to the player (localized) with a Quit button.
    void ShowStartFailure();

    std::shared_ptr<engine::AsyncOperation> asyncLoad;
    float loadAmount = 0;
    float shownAmount = 0;
};

// Shows the first-start visual on the first loading screen of a process and the regular one afterwards.
class ChooseLoadingScreen final : public engine::Behaviour
{
public:
    engine::GameObject* firstLoadingScreenObject = nullptr;
    engine::GameObject* regularLoadingScreenObject = nullptr;

protected:
    // Before any Start of the scene, so it sees the flag as it was before this loading screen set it.
    void Awake() override;
};

} // namespace Cretavale
