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
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
