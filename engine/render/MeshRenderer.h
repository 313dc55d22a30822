#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine
{

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer
{
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) : Renderer(other) {}
    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
    const std::shared_ptr<Mesh>& RenderMesh() const override;

private:
    mutable MeshFilter* filter_ = nullptr;
    mutable uint64_t filterVersion_ = static_cast<uint64_t>(-1);
};

} // namespace engine
