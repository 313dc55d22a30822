/*
 * Turns a slab test of a ray against an axis-aligned box into an entry distance and a face normal;
 * MeshCollider shares it.
 */
#include "engine/physics/BoxCollider.h"

namespace engine
{

std::optional<std::pair<float, Vector3>> RaycastLocalBox(const Bounds& box, Vector3 origin, Vector3 direction,
                                                         float maxT)
{
    auto hit = IntersectSlabs(origin, direction, box.min(), box.max(), maxT);
    if (!hit || hit->enterAxis < 0)
        return std::nullopt;
    const float d[3] = {direction.x, direction.y, direction.z};
    float n[3] = {0, 0, 0};
    // The normal faces against the ray: direction.x = 2 enters through the low x face, so n is
    // (-1, 0, 0).
    n[hit->enterAxis] = d[hit->enterAxis] > 0 ? -1.0f : 1.0f;
    return std::pair{hit->enter, Vector3{n[0], n[1], n[2]}};
}

std::optional<std::pair<float, Vector3>> BoxCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxT) const
{
    return RaycastLocalBox(LocalBox(), origin, direction, maxT);
}

} // namespace engine
