#pragma once

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace engine
{

// Keys, per running engine. A key pressed by the front-end during a frame's input phase reads as down for
// that frame; one pressed between frames (tests) reads as down in the next frame. Escape going down also
// raises backPressed, the phone's back button.
class Input
{
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Front-ends and tests.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static Event<>& backPressed();
};

} // namespace engine
