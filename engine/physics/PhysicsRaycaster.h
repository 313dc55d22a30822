#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/ui/events/IWorldRaycaster.h"

namespace engine
{

class Camera;

// On a camera's object: lets touches that the UI does not take reach the colliders that camera sees, through
// the event system (handlers IPointerDownHandler, IDragHandler, IPointerUpHandler, IPointerClickHandler, or
// an EventTrigger, on the collider's object or a parent). The ray goes from the camera through the touch, as
// far as its far plane, against the layers of both eventMask and the camera's culling mask. With several, the
// camera of highest depth is asked first.
class PhysicsRaycaster : public Behaviour, public ui::IWorldRaycaster
{
public:
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    int32_t eventMask = -1;

    ui::RaycastResult RaycastWorld(Vector2 screenPoint) override;
    float RaycastPriority() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
