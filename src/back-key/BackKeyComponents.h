#pragma once

#include "back-key/IBackKeyService.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/widgets/UiEvent.h"

#include <memory>
#include <string>

namespace engine
{
class SceneManager;
}

namespace BackKey
{

// Every component registers for 0.2 s of pause after a press it handles.
inline constexpr float ComponentPause = 0.2f;

// While enabled, no press runs (except entries that ignore blocks).
class BackKeyBlocker : public engine::Behaviour
{
public:
    std::string blockId = "default";

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// While enabled, the back key presses the button on this object.
class BackKeyLinkToUIButton : public engine::Behaviour
{
public:
    bool ignoreBlocks = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// While enabled, the back key runs `backKeyAction`.
class BackKeyBoundEvent : public engine::Behaviour
{
public:
    engine::ui::UiEvent<> backKeyAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Quits the application when it starts: the whole content of the scene "QuitGame".
class QuitGame : public engine::Behaviour
{
public:
    static constexpr const char* SceneName = "QuitGame";

protected:
    void Start() override;
};

void RegisterQuitGameScene(engine::SceneManager& scenes);

} // namespace BackKey
