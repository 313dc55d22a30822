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
// and including maxDistance along the ray. Main thread only, like the scene. Queries see the colliders as
// they stood at the frame's first query (see PhysicsWorld): the touches of a frame, handled before any
// Update, see every move of the frames before.
class Physics
{
public:
    // Sync before every query, not only once a frame (slower; for code that moves colliders and casts rays
    // in the same frame without calling SyncTransforms).
    static inline bool autoSyncTransforms = false;
    // Brings every collider's shape up to date now.
    static void SyncTransforms();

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
