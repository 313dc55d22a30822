/*
 * Links a camera to the event system: enabling registers it as a world raycaster, disabling
 * withdraws it, and each screen point asked about becomes a physics ray whose nearest hit is
 * returned.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/EventSystem.h"

namespace engine
{

void PhysicsRaycaster::OnEnable()
{
    ui::EventSystem::Current().AddWorldRaycaster(this);
}
void PhysicsRaycaster::OnDisable()
{
    ui::EventSystem::Current().RemoveWorldRaycaster(this);
}

float PhysicsRaycaster::RaycastPriority() const
{
    const Camera* camera = GetComponent<Camera>();
    return camera ? camera->depth : 0;
}

ui::RaycastResult PhysicsRaycaster::RaycastWorld(Vector2 screenPoint)
{
    const Camera* camera = GetComponent<Camera>();
    // A default result stands for no hit; points outside this camera's pixel rectangle end here.
    if (!camera || !camera->isActiveAndEnabled() || !camera->pixelRect().Contains(screenPoint))
        return {};
    Ray ray = camera->ScreenPointToRay(screenPoint);
    const int32_t mask = eventMask & camera->cullingMask;
    // A near plane of 0.3 and a far plane of 100 give a reach of 99.7.
    auto hit = Physics::Raycast(ray, camera->farClipPlane - camera->nearClipPlane, mask);
    if (!hit)
        return {};
    ui::RaycastResult result;
    result.gameObject = hit->gameObject();
    result.world = true;
    result.worldPosition = hit->point;
    result.worldNormal = hit->normal;
    result.distance = hit->distance;
    return result;
}

} // namespace engine
