/*
 * Intersects a ray with a flat rectangle by solving for the plane's height, then checking the hit
 * point against the half sizes.
 */
#include "engine/physics/PlaneCollider.h"

#include <cmath>

namespace engine
{

std::optional<std::pair<float, Vector3>> PlaneCollider::LocalRaycast(Vector3 origin, Vector3 direction,
                                                                     float maxT) const
{
    if (std::abs(direction.y) < 1e-12f)
        return std::nullopt;
    // Origin y 5, direction y -2 and center y 1 give t = (1 - 5) / -2 = 2.
    const float t = (center.y - origin.y) / direction.y;
    if (t < 0 || t > maxT)
        return std::nullopt;
    const float x = origin.x + direction.x * t - center.x;
    const float z = origin.z + direction.z * t - center.z;
    if (std::abs(x) > size.x * 0.5f || std::abs(z) > size.y * 0.5f)
        return std::nullopt;
    return std::pair{t, Vector3{0, direction.y > 0 ? -1.0f : 1.0f, 0}};
}

} // namespace engine
