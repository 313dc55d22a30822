/*
 * Raycasts a mesh as its bounding box, looking the mesh up afresh on each call so that a swapped
 * mesh is noticed at the next sync.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"

namespace engine
{

std::shared_ptr<Mesh> MeshCollider::TestedMesh() const
{
    if (sharedMesh)
        return sharedMesh;
    auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : nullptr;
}

Bounds MeshCollider::LocalBox() const
{
    auto mesh = TestedMesh();
    return mesh ? mesh->bounds : Bounds{};
}

uint64_t MeshCollider::ShapeVersion() const
{
    auto mesh = TestedMesh();
    return mesh ? mesh->version : 0;
}

std::optional<std::pair<float, Vector3>> MeshCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxT) const
{
    // Without a mesh LocalBox is a default Bounds, which must not be tested as if it were a real
    // shape.
    if (!TestedMesh())
        return std::nullopt;
    return RaycastLocalBox(LocalBox(), origin, direction, maxT);
}

} // namespace engine
