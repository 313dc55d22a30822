#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

// Holds the mesh its object's MeshRenderer draws (and a MeshCollider without a mesh of its own tests).
class MeshFilter : public Behaviour
{
public:
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    std::shared_ptr<Mesh> sharedMesh;
    // A copy of the shared mesh for this filter alone, made on first use.
    Mesh& mesh()
    {
        if (!ownsMesh_ || !sharedMesh)
        {
            sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
            ownsMesh_ = true;
        }
        return *sharedMesh;
    }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh)
    {
        sharedMesh = std::move(mesh);
        ownsMesh_ = false;
    }

    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Behaviour(other), sharedMesh(other.sharedMesh) {}

private:
    bool ownsMesh_ = false;
};

} // namespace engine
