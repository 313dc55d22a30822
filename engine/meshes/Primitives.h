#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine
{

class GameObject;

enum class PrimitiveType
{
    Cube,     // 1 x 1 x 1, box collider
    Plane,    // 10 x 10 facing up, plane collider
    Sphere,   // radius 0.5, mesh-bounds collider
    Capsule,  // radius 0.5, height 2, mesh-bounds collider
    Cylinder, // radius 0.5, height 2, mesh-bounds collider
};

// A new object with a shared generated mesh, a renderer and a collider (the device engine's sizes).
// `parent` null: a root of the active scene. The mesh is shared by every primitive of the type.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {}, GameObject* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);

} // namespace engine
