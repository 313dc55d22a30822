#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine
{

class GameObject;

// Draws a part of a segmented model: its own mesh, carried rigidly by its root bone (its own object when
// none is set). A skeleton is one of these per bone, each mesh named after its bone, so callers find the
// parts by name (FindParts). There are no vertex weights: each part moves with its bone as a whole.
class SkinnedMeshRenderer : public Renderer
{
public:
    // A copy shares the mesh (it is an asset, not owned by the renderer).
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
    const std::shared_ptr<Mesh>& RenderMesh() const override { return sharedMesh; }
    const Transform& DrawTransform() const override;

    std::shared_ptr<Mesh> sharedMesh;
    Handle<GameObject> rootBone;
};

} // namespace engine
