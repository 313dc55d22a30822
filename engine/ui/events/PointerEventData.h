#pragma once

#include "engine/core/Math.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace engine
{
class GameObject;
}

namespace engine::ui
{

// One pointer (a finger, or the mouse) as the handlers see it. Positions are screen pixels, origin lower-left.
struct PointerEventData
{
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler of the potential drag may turn this off to drag from the first movement (sliders do).
    bool useDragThreshold = true;
    int clickCount = 0;
};

} // namespace engine::ui
