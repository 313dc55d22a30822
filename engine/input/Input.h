#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>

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

    // Mouse buttons (0 left, 1 right, 2 middle) the same way, and the pointer's last position in screen
    // pixels (origin lower-left, as the UI counts). Touches go through the event system; these are for
    // code that watches the raw mouse (a camera turned by dragging).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // The wheel's turn during the frame (summed when several come; y up is away from the player), zero in
    // other frames.
    static Vector2 mouseScrollDelta();
    // The text typed during the frame (UTF-8, in typing order), empty in other frames; text fields read it.
    static std::string inputString();

    // Front-ends and tests.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetMousePosition(Vector2 position);
    static void AddMouseScroll(Vector2 delta);
    static void AddInputString(std::string_view text);
    static Event<>& backPressed();
};

} // namespace engine
