#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

// Draws a mesh bent by a skeleton; headless it only holds what it would draw.
class SkinnedMeshRenderer : public Behaviour
{
public:
    // A copy shares the mesh (it is an asset, not owned by the renderer).
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
