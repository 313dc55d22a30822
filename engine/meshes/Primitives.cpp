/*
 * Turns a primitive type into a ready scene object by adding a shared mesh, a material and a
 * collider that suits the shape. The enum value serves directly as an index into the mesh and name
 * tables, so their order must follow PrimitiveType.
 */
#include "engine/meshes/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/meshes/PrimitiveMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine
{

std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type)
{
    // The first call builds all five, and they are kept until the program ends. Changing a
    // returned mesh changes every object that uses it.
    static const std::shared_ptr<Mesh> meshes[] = {PrimitiveMeshes::Box(), PrimitiveMeshes::Plane(),
                                                   PrimitiveMeshes::Sphere(), PrimitiveMeshes::Capsule(),
                                                   PrimitiveMeshes::Cylinder()};
    return meshes[static_cast<int>(type)];
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, GameObject* parent,
                            std::shared_ptr<Material> material)
{
    static const char* names[] = {"Cube", "Plane", "Sphere", "Capsule", "Cylinder"};
    GameObject* object = GameObject::Create(name.empty() ? names[static_cast<int>(type)] : std::move(name), parent);
    object->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh(type);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material ? std::move(material) : Material::Default());
    switch (type)
    {
    case PrimitiveType::Cube:
        object->AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Plane:
        object->AddComponent<PlaneCollider>();
        break;
    // Sphere, Capsule and Cylinder come here, as would a type added without its own case.
    default:
        object->AddComponent<MeshCollider>();
        break;
    }
    return object;
}

} // namespace engine
