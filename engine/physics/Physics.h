#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include <optional>
#include <vector>

namespace engine
{

// Rays against the colliders of the scene, filtered by the layer of each collider's object. Hits count up to
// and including maxDistance along the ray. Main thread only, like the scene.
class Physics
{
public:
    // Every layer but "Ignore Raycast".
    static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);

    // The nearest hit, or nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY,
                                             int32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                        int32_t layerMask = DefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                              int32_t layerMask = DefaultRaycastLayers);
};

} // namespace engine
