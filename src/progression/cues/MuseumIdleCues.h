#pragma once

#include "engine/core/Behaviour.h"
#include "progression/cues/VisualCues.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Cretavale::Cues
{

// The cue's indicator animation: a gentle pulse of its size while it is shown.
class VisualCuePulse final : public engine::Behaviour
{
public:
    static constexpr float PeriodSeconds = 1.2f;
    static constexpr float Amplitude = 0.08f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float phase_ = 0;
};

// Names the current screen for the screen-state controller each time its object is shown (a tab's screen).
class ScreenNameOnEnable final : public engine::Behaviour
{
public:
    std::string screenName;

protected:
    void OnEnable() override;
};

// Places an idle cue on `target`: a child "IdleCue" carrying the cue (so it is active exactly while the target
// is shown) and its indicator "IdleCueIndicator", an amber frame around the target that takes no touches.
IdleVisualCue* PlaceIdleVisualCue(engine::GameObject& target, std::vector<std::string> allowedScreens,
                                  int32_t priority, std::vector<VisualCueCondition> conditions);

// The museum's cues, on the scene's canvas once its shell is built: the lab's tab when boxes wait for the player
// (the highest), the decoration shop's button in edit mode, the safe in the museum view. A target that is not
// there is logged and skipped. The museum tab names its screen "Museum" as it shows.
void PlaceMuseumIdleCues(engine::GameObject& canvas);

} // namespace Cretavale::Cues
