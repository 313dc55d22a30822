#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

// The box of a mesh's bounds: its own sharedMesh, or else the mesh of the MeshFilter on its object. Picking
// needs no more than that for the game's blocks, bones and props; the triangles themselves are not tested.
class MeshCollider : public Collider
{
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) : Collider(other), sharedMesh(other.sharedMesh) {}
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    std::shared_ptr<Mesh> sharedMesh;
    // The mesh it tests (null when none).
    std::shared_ptr<Mesh> TestedMesh() const;

protected:
    Bounds LocalBox() const override;
    uint64_t ShapeVersion() const override;
    std::optional<std::pair<float, Vector3>> LocalRaycast(Vector3 origin, Vector3 direction, float maxT) const override;
};

} // namespace engine
