/*
 * Connects a button's click to the shared effects player for as long as the controller lives.
 */
#include "audio/SoundComponents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Button.h"

namespace Cretavale
{

void ButtonSFXController::Start()
{
    if (!button)
        button = GetComponent<engine::ui::Button>();
    // Registered under `this` so that OnDestroy can remove it; otherwise the button could call a
    // destroyed controller.
    if (button)
        button->onClick.AddListener(this, [this] { PlayButtonSound(); });
}

void ButtonSFXController::OnDestroy()
{
    if (button)
        button->onClick.RemoveListeners(this);
}

void ButtonSFXController::PlayButtonSound() { AudioManager::PlaySFX(buttonClickClip, 1); }

void ButtonSFXController::PlayButtonSound(bool state)
{
    if (state)
        PlayButtonSound();
}

} // namespace Cretavale
