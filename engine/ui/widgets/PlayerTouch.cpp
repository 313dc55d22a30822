/*
 * Plays touches by sending pointer events to the current EventSystem at screen points. Tap is the
 * base: both Press overloads aim it at the centre of their target and then judge the result, one
 * by a changed act count, the other by which object got the click.
 */
#include "engine/ui/widgets/PlayerTouch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/widgets/Selectable.h"

#include <algorithm>

namespace engine::ui
{

PlayerTouch::TapResult PlayerTouch::Tap(Vector2 screenPoint, int pointerId)
{
    auto& events = EventSystem::Current();
    TapResult result;
    // Looked up before the down, because handlers run by the tap may move or hide what was under
    // the point.
    result.hit = GraphicRaycaster::Raycast(screenPoint).gameObject;
    events.PointerDown(pointerId, screenPoint);
    events.PointerUp(pointerId, screenPoint);
    result.clicked = events.LastClicked(pointerId);
    return result;
}

Vector2 PlayerTouch::CenterOf(const GameObject& object)
{
    if (auto* rect = object.GetComponent<RectTransform>())
        return rect->ScreenCenter();
    return {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
}

bool PlayerTouch::Press(Selectable& widget)
{
    if (!widget.gameObject().activeInHierarchy())
        return false;
    int before = widget.actedCount();
    Tap(CenterOf(widget.gameObject()));
    return widget.actedCount() != before;
}

bool PlayerTouch::Press(GameObject& target)
{
    if (!target.activeInHierarchy())
        return false;
    return Tap(CenterOf(target)).clicked == &target;
}

void PlayerTouch::Drag(Vector2 from, Vector2 to, int steps, int pointerId)
{
    auto& events = EventSystem::Current();
    // A zero or negative count still gives one move, straight to the end.
    steps = std::max(1, steps);
    events.PointerDown(pointerId, from);
    for (int i = 1; i <= steps; ++i)
    {
        // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move lands on `to` before the up.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        events.PointerMove(pointerId, from + (to - from) * t);
    }
    events.PointerUp(pointerId, to);
}

} // namespace engine::ui
