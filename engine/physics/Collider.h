#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <optional>

namespace engine
{

class Collider;
class GameObject;
class Transform;

struct RaycastHit
{
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

// A shape raycasts can hit, kept in the scene while it is active and enabled. Each kind tests a shape in its
// object's local space (scale, rotation and position through the parents apply). A ray that starts inside a
// shape does not hit it, as on the device engine.
class Collider : public Behaviour
{
public:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other) {}

    // This collider alone, whatever its layer; nothing when the ray misses it within maxDistance.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY) const;
    // The box around it in the world.
    Bounds bounds() const;

    // Brought up to date when the transform or the shape changed; the raycast uses it.
    struct WorldShape
    {
        Bounds worldBounds;
        Matrix4x4 worldToLocal;
        Matrix4x4 localToWorld;
        Bounds local; // the shape's box in local space
    };
    const WorldShape& Sync() const;
    // The shape as last synced (no check of the transform).
    const WorldShape& SyncedShape() const { return shape_; }
    // This collider against a ray, on its last synced shape, skipping the world box test.
    std::optional<RaycastHit> RaycastSynced(const Ray& ray, float maxDistance) const;

protected:
    // The shape's box in local space (a plane is a box of no height).
    virtual Bounds LocalBox() const = 0;
    // Entry along a local-space ray (direction not normalised; t is in the same units as the world ray's),
    // and the local normal there.
    virtual std::optional<std::pair<float, Vector3>> LocalRaycast(Vector3 origin, Vector3 direction,
                                                                  float maxT) const = 0;
    // Extra state the shape depends on beyond LocalBox (a mesh's version).
    virtual uint64_t ShapeVersion() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Physics;
    size_t listIndex_ = static_cast<size_t>(-1);
    mutable WorldShape shape_;
    mutable uint64_t transformVersion_ = 0;
    mutable uint64_t shapeVersion_ = 0;
    mutable Bounds shapeBox_;
    mutable bool synced_ = false;
};

} // namespace engine
