/*
 * Keeps one PointerState per pointer id and carries each press from PointerDown through
 * PointerMove to PointerUp or PointerCancel, which both finish in EndPress. Pressed and dragged
 * objects are held as handles, and Refresh copies them into the event data as plain pointers. Any
 * handler may destroy objects, so the handles are read again between handler calls.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/events/IWorldRaycaster.h"

#include <cmath>
#include <memory>

namespace engine::ui
{
namespace
{
constexpr double kMultiClickSeconds = 0.3;

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

EventSystem& EventSystem::Current() { return Part<EventSystem>(); }

// Null and repeated registrations are ignored. The list holds plain pointers and doesn't own them,
// so a raycaster must be removed before it is destroyed.
void EventSystem::AddWorldRaycaster(IWorldRaycaster* raycaster)
{
    if (raycaster && std::find(worldRaycasters_.begin(), worldRaycasters_.end(), raycaster) == worldRaycasters_.end())
        worldRaycasters_.push_back(raycaster);
}

void EventSystem::RemoveWorldRaycaster(IWorldRaycaster* raycaster) { std::erase(worldRaycasters_, raycaster); }

RaycastResult EventSystem::RaycastAt(Vector2 screenPoint) const
{
    RaycastResult hit = GraphicRaycaster::Raycast(screenPoint);
    if (hit || worldRaycasters_.empty())
        return hit;
    // Sorts a copy, which leaves the registration order intact; the stable sort then lets
    // raycasters of equal priority be asked in that order, highest priority first.
    std::vector<IWorldRaycaster*> order = worldRaycasters_;
    std::stable_sort(order.begin(), order.end(), [](const IWorldRaycaster* a, const IWorldRaycaster* b) {
        return a->RaycastPriority() > b->RaycastPriority();
    });
    for (IWorldRaycaster* raycaster : order)
    {
        RaycastResult world = raycaster->RaycastWorld(screenPoint);
        if (world)
        {
            // This mark lets callers tell a scene hit from a UI hit when they set `over`.
            world.world = true;
            return world;
        }
    }
    return {};
}

// Creates the state on first use. References into a std::map survive insertions, so callers can
// hold this one while a handler brings in another pointer.
EventSystem::PointerState& EventSystem::State(int pointerId)
{
    auto& state = pointers_[pointerId];
    state.data.pointerId = pointerId;
    return state;
}

// Must run after a handle changes and before the data goes to a handler, or the handler could see
// a stale object pointer.
void EventSystem::Refresh(PointerState& state)
{
    state.data.pointerPress = state.press.Get();
    state.data.rawPointerPress = state.rawPress.Get();
    state.data.pointerDrag = state.drag.Get();
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPoint)
{
    auto& state = State(pointerId);
    // A second down without an up first releases the old press at its last position, so its
    // handlers get their closing events.
    if (state.down)
        PointerUp(pointerId, state.data.position);
    auto& data = state.data;
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    data.delta = {};
    data.scrollDelta = {};
    data.eligibleForClick = true;
    data.useDragThreshold = true;
    data.dragging = false;
    state.down = true;
    state.lastPosition = screenPoint;

    RaycastResult hit = RaycastAt(screenPoint);
    state.over = hit && !hit.world;
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    GameObject* current = hit.gameObject;

    // With no down handler in the hierarchy the click handler becomes the pressed object, so a
    // plain button can still match on release.
    GameObject* press = GetEventHandler<IPointerDownHandler>(current);
    if (!press)
        press = GetEventHandler<IPointerClickHandler>(current);
    double now = Time::unscaledTime();
    // Each down is timed against the previous down on the same object: downs at 1.0, 1.2 and 1.4
    // seconds count 1, 2 and 3, and one at 1.8 starts again at 1. A lastClickTime of -1 means no
    // down yet.
    if (press && state.lastPress.Get() == press && state.lastClickTime >= 0 && now - state.lastClickTime < kMultiClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    state.lastClickTime = now;
    state.press = Handle<GameObject>(press);
    state.lastPress = Handle<GameObject>(press);
    state.rawPress = Handle<GameObject>(current);
    state.drag = Handle<GameObject>(GetEventHandler<IDragHandler>(current));
    Refresh(state);

    if (press)
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Refresh(state);
    if (GameObject* drag = state.drag.Get())
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPoint)
{
    auto& state = State(pointerId);
    auto& data = state.data;
    data.delta = screenPoint - data.position;
    data.position = screenPoint;
    state.lastPosition = screenPoint;
    // A pointer that isn't down only updates its hover state, which asks the UI alone and sends no
    // events.
    if (!state.down)
    {
        state.over = static_cast<bool>(GraphicRaycaster::Raycast(screenPoint));
        return;
    }
    RaycastResult hit = RaycastAt(screenPoint);
    state.over = hit && !hit.world;
    data.pointerCurrentRaycast = hit;
    Refresh(state);

    GameObject* drag = state.drag.Get();
    // The distance is taken from the press position, not the last move: from (0, 0), a move to (6,
    // 8) is exactly 10 and begins a drag at the default threshold. A handler can clear
    // useDragThreshold during OnInitializePotentialDrag to begin on the first move.
    if (drag && !data.dragging &&
        (!data.useDragThreshold || Distance(data.pressPosition, screenPoint) >= pixelDragThreshold))
    {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        GameObject* press = state.press.Get();
        // The pressed object gets its up now and is forgotten, so the release won't send it a
        // second one. If it is also the dragged object, it stays pressed and can still be clicked.
        if (press && press != drag)
        {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            state.press.Reset();
            state.rawPress.Reset();
        }
        Refresh(state);
    }
    // Read again because OnBeginDrag may have destroyed the object. The move that begins a drag
    // also delivers its first OnDrag.
    if (data.dragging && (drag = state.drag.Get()))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPoint)
{
    auto& state = State(pointerId);
    if (!state.down)
        return;
    auto& data = state.data;
    data.delta = screenPoint - data.position;
    data.position = screenPoint;
    state.lastPosition = screenPoint;
    RaycastResult hit = RaycastAt(screenPoint);
    state.over = hit && !hit.world;
    data.pointerCurrentRaycast = hit;
    Refresh(state);

    GameObject* press = state.press.Get();
    if (press)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Cleared on each release, so LastClicked returns null after one that didn't click.
    state.lastClicked.Reset();
    // OnPointerUp may have destroyed the pressed object, so the handle is read again before the
    // click.
    press = state.press.Get();
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit.gameObject);
    if (press && press == clickHandler && data.eligibleForClick)
    {
        state.lastClicked = Handle<GameObject>(press);
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Comes last, so a dragged object gets OnEndDrag after the up and the click.
    EndPress(state);
}

// Uses find instead of State, so an unknown id adds no entry. No raycast is made: the handlers see
// the last known position and hit.
void EventSystem::PointerCancel(int pointerId)
{
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down)
        return;
    auto& state = it->second;
    auto& data = state.data;
    Refresh(state);
    if (GameObject* press = state.press.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    EndPress(state);
}

void EventSystem::EndPress(PointerState& state)
{
    auto& data = state.data;
    // OnEndDrag runs before the flags and handles are cleared, so the handler still sees dragging
    // as true.
    if (GameObject* drag = state.drag.Get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.dragging = false;
    state.press.Reset();
    state.rawPress.Reset();
    state.drag.Reset();
    state.down = false;
    Refresh(state);
}

// Works on its own event data, leaving a press in progress untouched. The nearest scroll handler
// from the hit object upwards takes it.
void EventSystem::Scroll(Vector2 screenPoint, Vector2 delta)
{
    RaycastResult hit = RaycastAt(screenPoint);
    PointerEventData data;
    data.pointerId = -1;
    data.position = screenPoint;
    data.scrollDelta = delta;
    data.pointerCurrentRaycast = hit;
    ExecuteHierarchy<IScrollHandler>(hit.gameObject, [&](IScrollHandler& h) { h.OnScroll(data); });
}

bool EventSystem::IsPointerDown(int pointerId) const
{
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    // A negative id matches any pointer; otherwise only that pointer's own state counts.
    for (auto& [id, state] : pointers_)
        if ((pointerId < 0 || id == pointerId) && state.over)
            return true;
    return false;
}

GameObject* EventSystem::LastClicked(int pointerId) const
{
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.lastClicked.Get();
}

} // namespace engine::ui
