#pragma once

#include "audio/AudioManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine::ui
{
class Button;
}

namespace Cretavale
{

// Plays its click sound whenever the button on its object is pressed.
class ButtonSFXController : public engine::Behaviour
{
public:
    AudioClipPtr buttonClickClip;
    engine::ui::Button* button = nullptr;

    void PlayButtonSound();
    // For toggles: only when switched on.
    void PlayButtonSound(bool state);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId listener_ = 0;
};

// Plays sounds on request (animation events, scripted moments).
class SFXPlayer : public engine::Behaviour
{
public:
    AudioClipPtr mainClip;

    void Play() { AudioManager::PlaySFX(mainClip, 1); }
    void PlayClip(const AudioClipPtr& clip) { AudioManager::PlaySFX(clip, 1); }
};

} // namespace Cretavale
