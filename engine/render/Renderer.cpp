/*
 * Holds what renderers share: materials, bounds and membership of the current RenderWorld while
 * enabled. The ownsMaterial_ flag tells material() whether the first slot is already this
 * renderer's copy or must be replaced by one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

#include <cmath>

namespace engine
{

// ownsMaterial_ stays false in the copy: both renderers now point to the same material, so the new
// one makes its own on its first material() call.
Renderer::Renderer(const Renderer& other) : Behaviour(other), sharedMaterials(other.sharedMaterials) {}

const Transform& Renderer::DrawTransform() const
{
    return gameObject().transform();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
    ownsMaterial_ = false;
}

Material& Renderer::material()
{
    if (!ownsMaterial_ || sharedMaterials.empty() || !sharedMaterials[0])
    {
        auto source = sharedMaterial() ? sharedMaterial() : Material::Default();
        auto copy = std::make_shared<Material>(*source);
        copy->name = source->name + " (Instance)";
        SetSharedMaterial(std::move(copy));
        // Must follow SetSharedMaterial, which clears the flag; set earlier, it would be lost and
        // each call would copy again.
        ownsMaterial_ = true;
    }
    return *sharedMaterials[0];
}

const Material& Renderer::DrawMaterial() const
{
    // No copy of the pointer: this runs for every renderer in every frame.
    if (!sharedMaterials.empty() && sharedMaterials[0])
        return *sharedMaterials[0];
    return *Material::Default();
}

Bounds Renderer::localBounds() const
{
    const auto& mesh = RenderMesh();
    return mesh ? mesh->bounds : Bounds{};
}

Bounds Renderer::bounds() const
{
    return TransformBounds(localBounds(), DrawTransform().localToWorldMatrix());
}

void Renderer::OnEnable()
{
    RenderWorld::Current().renderers.Add(this);
}
void Renderer::OnDisable()
{
    RenderWorld::Current().renderers.Remove(this);
}

} // namespace engine
