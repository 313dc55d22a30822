#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine
{

class Transform;
template <class T> class ComponentList;

// What draws a mesh with materials at a transform. The materials are shared assets; material() gives this
// renderer a copy of its own on first use (so a colour change shows on it alone), as on the device engine.
// Headless a renderer is state that tests read; the window draws every active, enabled renderer whose layer
// a camera's culling mask holds and whose material is not invisible.
class Renderer : public Behaviour
{
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    // The mesh to draw, or null.
    virtual const std::shared_ptr<Mesh>& RenderMesh() const = 0;
    // The transform the mesh is drawn at.
    virtual const Transform& DrawTransform() const;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // The first shared material (null when none).
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use ("<name> (Instance)").
    Material& material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // What the window draws with: the first material, or the default one.
    const Material& DrawMaterial() const;

    // The mesh's box in its local space; the box around it in the world.
    Bounds localBounds() const;
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ComponentList<Renderer>;
    size_t listIndex_ = static_cast<size_t>(-1);
    bool ownsMaterial_ = false;
};

} // namespace engine
