#pragma once

#include "engine/core/Math.h"
#include "engine/ui/events/GraphicRaycaster.h"

namespace engine::ui
{

// What finds objects in the 3D scene under a screen point, for the event system: asked only where no UI
// graphic takes the point, highest priority first (a camera's depth), the first hit winning.
class IWorldRaycaster
{
public:
    virtual ~IWorldRaycaster() = default;
    virtual RaycastResult RaycastWorld(Vector2 screenPoint) = 0;
    virtual float RaycastPriority() const = 0;
};

} // namespace engine::ui
