#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/log/Log.h"
#include "engine/ui/events/PointerEventData.h"

#include <algorithm>

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace engine::ui
{

class IWorldRaycaster;

// Turns pointer input (a finger or the mouse: down, moves, up) into the handlers' events on the widget under
// it, the device engine's way: down goes to the nearest pointer-down handler at the touch (or else the click
// handler), a move past pixelDragThreshold begins a drag on the nearest drag handler and cancels the click
// when that is another object, and up clicks when it lands on the same click handler. One per running engine.
class EventSystem
{
public:
    static EventSystem& Current();

    float pixelDragThreshold = 10;

    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    void PointerUp(int pointerId, Vector2 screenPoint);
    // Ends a press without a click (focus lost while a finger was down).
    void PointerCancel(int pointerId);
    void Scroll(Vector2 screenPoint, Vector2 delta);

    bool IsPointerDown(int pointerId) const;
    // Whether the pointer (any, for -1) is over a UI graphic (not a 3D object).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object the pointer's last click went to, if it still exists.
    GameObject* LastClicked(int pointerId) const;
    // What the pointer pressed last (held now, or released last): the selected object of a touch screen.
    GameObject* LastPressed(int pointerId) const;

    // The 3D scene's raycasters (a camera's PhysicsRaycaster): a touch that no UI graphic takes goes to the
    // object they find, with the same handlers as a widget (down, drag, up, click).
    void AddWorldRaycaster(IWorldRaycaster* raycaster);
    void RemoveWorldRaycaster(IWorldRaycaster* raycaster);
    // The UI first, then the 3D scene.
    RaycastResult RaycastAt(Vector2 screenPoint) const;

    // The nearest object, from `start` upwards, with an active and enabled component of kind H.
    template <class H> static GameObject* GetEventHandler(GameObject* start)
    {
        for (GameObject* at = start; at; at = at->parent())
            if (!HandlersOn<H>(*at).empty())
                return at;
        return nullptr;
    }

    // Calls `call` on every H of `target` (not its parents). Returns whether there was one.
    template <class H, class F> static bool Execute(GameObject* target, F&& call)
    {
        if (!target || target->IsDestroyed())
            return false;
        auto handlers = HandlersOn<H>(*target);
        for (H* handler : handlers)
        {
            try
            {
                call(*handler);
            }
            catch (const std::exception& error)
            {
                Log::Exception(error, "ui");
            }
        }
        return !handlers.empty();
    }

    // Execute on the nearest handler from `start` upwards; returns the object that took it.
    template <class H, class F> static GameObject* ExecuteHierarchy(GameObject* start, F&& call)
    {
        GameObject* target = GetEventHandler<H>(start);
        if (target)
            Execute<H>(target, call);
        return target;
    }

private:
    struct PointerState
    {
        PointerEventData data;
        Handle<GameObject> press, rawPress, drag, lastClicked, lastPress;
        bool down = false;
        double lastClickTime = -1;
        Vector2 lastPosition;
        bool over = false;
    };

    template <class H> static std::vector<H*> HandlersOn(const GameObject& object)
    {
        std::vector<H*> found;
        for (auto& component : object.Components())
        {
            if (auto* handler = dynamic_cast<H*>(component.get()); handler && component->isActiveAndEnabled())
                found.push_back(handler);
        }
        return found;
    }

    PointerState& State(int pointerId);
    void Refresh(PointerState& state);
    // The end of a press, released or cancelled: the drag ends and the pointer is free again.
    void EndPress(PointerState& state);

    std::map<int, PointerState> pointers_;
    std::vector<IWorldRaycaster*> worldRaycasters_;
};

} // namespace engine::ui
