/*
 * Gives each kind of collider its world-space raycast. Enabling puts a collider into the current
 * PhysicsWorld, disabling takes it out. Sync caches the matrices and boxes; Raycast calls it
 * first, while RaycastSynced relies on the cached shape, so its caller must have synced before.
 * The ray goes to local space, LocalRaycast tests it there, and the hit comes back in world space.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstring>

namespace engine
{

GameObject* RaycastHit::gameObject() const
{
    return collider ? &collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const
{
    return collider ? &collider->gameObject().transform() : nullptr;
}

void Collider::OnEnable()
{
    PhysicsWorld::Current().Add(this);
}
void Collider::OnDisable()
{
    PhysicsWorld::Current().Remove(this);
}

const Collider::WorldShape& Collider::Sync() const
{
    const Transform& transform = gameObject().transform();
    const uint64_t version = transform.worldVersion();
    const Bounds box = LocalBox();
    const uint64_t shapeVersion = ShapeVersion();
    // The matrices are rebuilt only when something changed. The box is compared bit by bit because
    // fields such as a box's center and size raise no version when they are set.
    if (!synced_ || version != transformVersion_ || shapeVersion != shapeVersion_ ||
        std::memcmp(&box, &shapeBox_, sizeof(Bounds)) != 0)
    {
        const Matrix4x4& matrix = transform.localToWorldMatrix();
        shape_.localToWorld = matrix;
        shape_.worldToLocal = matrix.InverseAffine();
        shape_.local = box;
        shape_.worldBounds = TransformBounds(box, matrix);
        transformVersion_ = version;
        shapeVersion_ = shapeVersion;
        shapeBox_ = box;
        synced_ = true;
    }
    return shape_;
}

Bounds Collider::bounds() const
{
    return Sync().worldBounds;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const
{
    const WorldShape& shape = Sync();
    if (!IntersectSlabs(ray.origin, ray.direction, shape.worldBounds.min(), shape.worldBounds.max(), maxDistance))
        return std::nullopt;
    return RaycastSynced(ray, maxDistance);
}

std::optional<RaycastHit> Collider::RaycastSynced(const Ray& ray, float maxDistance) const
{
    const WorldShape& shape = shape_;
    Vector3 origin = shape.worldToLocal.MultiplyPoint3x4(ray.origin);
    // Left unnormalised, so local t equals world t: at scale 2 a world direction (1, 0, 0) becomes
    // (0.5, 0, 0), and a face 3 local units away is reached at t = 6.
    Vector3 direction = shape.worldToLocal.MultiplyVector(ray.direction);
    auto local = LocalRaycast(origin, direction, maxDistance);
    if (!local)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = local->first;
    hit.point = ray.GetPoint(local->first);
    // Normals go through the inverse transpose, so scaled shapes keep them square to the surface.
    const Matrix4x4& inv = shape.worldToLocal;
    Vector3 n = local->second;
    hit.normal =
        Vector3{inv.m[0] * n.x + inv.m[1] * n.y + inv.m[2] * n.z, inv.m[4] * n.x + inv.m[5] * n.y + inv.m[6] * n.z,
                inv.m[8] * n.x + inv.m[9] * n.y + inv.m[10] * n.z}
            .Normalized();
    return hit;
}

} // namespace engine
