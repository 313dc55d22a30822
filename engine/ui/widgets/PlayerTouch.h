#pragma once

#include "engine/core/Math.h"

namespace engine
{
class GameObject;
}

namespace engine::ui
{

class Selectable;

// Touches as a player makes them, for tests and scripted play: they go through the hit-test and the event
// system, so a widget that is covered, inactive or not interactable does not act.
class PlayerTouch
{
public:
    struct TapResult
    {
        GameObject* hit = nullptr;     // the graphic under the finger
        GameObject* clicked = nullptr; // the object whose click handler got the tap
    };

    // Down and up at a screen point (pixels, origin lower-left).
    static TapResult Tap(Vector2 screenPoint, int pointerId = 0);
    // Taps the centre of the widget; true when it acted (a button ran onClick, a toggle flipped, ...).
    static bool Press(Selectable& widget);
    // Taps the centre of an object's rectangle; true when its click handler got the tap.
    static bool Press(GameObject& target);
    // Down at `from`, `steps` moves to `to`, up there.
    static void Drag(Vector2 from, Vector2 to, int steps = 10, int pointerId = 0);
    // The centre of an object's rectangle in screen pixels (the screen's centre when it has none).
    static Vector2 CenterOf(const GameObject& object);
};

} // namespace engine::ui
