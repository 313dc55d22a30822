/*
 * Reads a skeleton layout from JSON and turns it into a tree of objects, one generated mesh per
 * bone. from_json checks names, parents, shapes and sizes, and the later steps rely on those
 * checks rather than repeat them. BuildSkeleton walks the bones in order and asks BoneMesh for
 * each mesh; BoneMesh and ShapeMesh take a shape with its scale from Unit and bake the stretch
 * into a new mesh.
 */
#include "engine/meshes/SkeletonModel.h"

#include "engine/core/GameObject.h"
#include "engine/meshes/MeshBuilder.h"
#include "engine/meshes/PrimitiveMeshes.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// Only a missing key gives the fallback; a key that is present with anything but three numbers,
// null included, throws with the bone's name.
Vector3 ReadVector(const nlohmann::json& json, const char* key, Vector3 fallback, const std::string& bone)
{
    const auto found = json.find(key);
    if (found == json.end())
        return fallback;
    const auto& v = *found;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw std::runtime_error("Skeleton bone \"" + bone + "\": " + key + " is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Keep this list in step with Unit, which treats a name it doesn't test for as a bone.
bool KnownShape(const std::string& shape)
{
    return shape == "bone" || shape == "capsule" || shape == "cylinder" || shape == "box" || shape == "sphere";
}
} // namespace

void from_json(const nlohmann::json& json, SkeletonLayout& layout)
{
    layout.name = json.value("name", std::string("Skeleton"));
    // A layout that is read into again starts afresh. If a later check throws, it keeps the new
    // name and the bones read so far.
    layout.bones.clear();
    std::set<std::string> defined;
    const auto& bones = json.at("bones");
    layout.bones.reserve(bones.size());
    for (const auto& entry : bones)
    {
        BoneLayout bone;
        bone.name = entry.value("name", std::string());
        if (bone.name.empty())
            throw std::runtime_error("Skeleton \"" + layout.name + "\": a bone has no name");
        if (defined.count(bone.name))
            throw std::runtime_error("Skeleton \"" + layout.name + "\": the bone \"" + bone.name + "\" is there twice");
        bone.parent = entry.value("parent", std::string());
        // Parents must come first, so BuildSkeleton can create everything in one pass and no cycle
        // can form. A bone naming itself fails too, as its own name is added only at the end of
        // the loop.
        if (!bone.parent.empty() && !defined.count(bone.parent))
            throw std::runtime_error("Skeleton \"" + layout.name + "\": the bone \"" + bone.name +
                                     "\" names a parent not defined before it: \"" + bone.parent + "\"");
        bone.position = ReadVector(entry, "position", {}, bone.name);
        bone.rotation = ReadVector(entry, "rotation", {}, bone.name);
        bone.size = ReadVector(entry, "size", bone.size, bone.name);
        // Written as a negated test so that a NaN fails as well. Unit divides by size.y, and a
        // zero scale would leave a matrix that Append can't invert.
        if (!(bone.size.x > 0 && bone.size.y > 0 && bone.size.z > 0))
            throw std::runtime_error("Skeleton bone \"" + bone.name + "\": the size must be positive");
        bone.shape = entry.value("shape", std::string("bone"));
        if (!KnownShape(bone.shape))
            throw std::runtime_error("Skeleton bone \"" + bone.name + "\": unknown shape \"" + bone.shape + "\"");
        if (const auto parts = entry.find("parts"); parts != entry.end())
        {
            for (const auto& item : *parts)
            {
                BonePart part;
                part.position = ReadVector(item, "position", {}, bone.name);
                part.rotation = ReadVector(item, "rotation", {}, bone.name);
                part.size = ReadVector(item, "size", part.size, bone.name);
                part.shape = item.value("shape", std::string("bone"));
                if (!(part.size.x > 0 && part.size.y > 0 && part.size.z > 0))
                    throw std::runtime_error("Skeleton bone \"" + bone.name + "\": a part's size must be positive");
                if (!KnownShape(part.shape))
                    throw std::runtime_error("Skeleton bone \"" + bone.name + "\": unknown shape \"" + part.shape +
                                             "\"");
                bone.parts.push_back(std::move(part));
            }
            // An empty list is refused because BoneMesh takes empty parts to mean that the bone's
            // own shape is drawn.
            if (bone.parts.empty())
                throw std::runtime_error("Skeleton bone \"" + bone.name + "\": an empty list of parts");
        }
        defined.insert(bone.name);
        layout.bones.push_back(std::move(bone));
    }
}

namespace
{
// A shape made to fill a unit box, and the scale that stretches it to a size.
struct UnitShape
{
    // Const because it may be shared by many bones; the stretch goes into a copy.
    std::shared_ptr<const Mesh> mesh;
    Vector3 scale;
};

// The unit box, sphere and cylinder of a detail: made once, as every size is a stretched copy of them.
std::shared_ptr<const Mesh> SharedUnit(const std::string& shape, int segments)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>> made;
    // Held while the mesh is made, so two threads asking for the same shape don't both build it.
    std::lock_guard lock(mutex);
    // Creates an empty entry on first use. If making the mesh throws, the entry stays null and the
    // next call tries again.
    auto& unit = made[{shape, segments}];
    if (!unit)
    {
        if (shape == "box")
            unit = PrimitiveMeshes::Box();
        else if (shape == "sphere")
            unit = PrimitiveMeshes::Sphere(0.5f, segments, std::max(6, segments / 2 + 2));
        else
            unit = PrimitiveMeshes::Cylinder(0.5f, 1, segments);
    }
    return unit;
}

// The shared shapes measure 1 along each axis, so the size itself is the scale. For the others the
// proportions come from x and y: a capsule of size (0.4, 2, 0.4) is made with radius 0.1 and
// length 1, then scaled by 2 on all axes, so its ends stay round. A z that differs from x only
// flattens or widens it.
UnitShape Unit(const std::string& shape, Vector3 size, int segments)
{
    if (shape == "box" || shape == "sphere" || shape == "cylinder")
        return {SharedUnit(shape, segments), size};
    // A capsule and a bone are made with their own proportions for the length; stretch only across.
    std::shared_ptr<const Mesh> unit =
        shape == "capsule" ? PrimitiveMeshes::Capsule(std::min(0.5f, 0.5f * size.x / size.y), 1, segments, 8)
                           : PrimitiveMeshes::Bone(1, std::min(0.6f, 0.8f * size.x / size.y), segments);
    // Measured rather than computed, because a bone's knobs make it wider in x than its thickness.
    // Build has already set the bounds; an extent of zero keeps scale 1 instead of dividing by
    // zero.
    const Vector3 across = unit->bounds.size();
    return {unit,
            {across.x > 0 ? size.x / across.x : 1, across.y > 0 ? size.y / across.y : 1,
             across.z > 0 ? size.z / across.z : 1}};
}
} // namespace

std::shared_ptr<Mesh> ShapeMesh(const std::string& shape, Vector3 size, std::string name, int segments)
{
    const UnitShape unit = Unit(shape, size, segments);
    MeshBuilder builder(std::move(name));
    // Append copies the vertices, so the shared unit stays unchanged and the new mesh can carry
    // its own name.
    builder.Append(*unit.mesh, Matrix4x4::Scale(unit.scale));
    return builder.Build();
}

std::shared_ptr<Mesh> BoneMesh(const BoneLayout& bone, int segments)
{
    if (bone.parts.empty())
        return ShapeMesh(bone.shape, bone.size, bone.name, segments);
    MeshBuilder builder(bone.name);
    for (const BonePart& part : bone.parts)
    {
        // Stretched and placed in one step.
        const UnitShape unit = Unit(part.shape, part.size, segments);
        const Matrix4x4 place = Matrix4x4::TRS(
            part.position, Quaternion::Euler(part.rotation.x, part.rotation.y, part.rotation.z), Vector3{1, 1, 1});
        // The scale applies first, along the part's own axes. A cylinder of size (0.1, 1, 0.1)
        // turned 90 degrees about z keeps its length of 1, now along x; in the other order that
        // length would shrink to 0.1.
        builder.Append(*unit.mesh, place * Matrix4x4::Scale(unit.scale));
    }
    return builder.Build();
}

GameObject* BuildSkeleton(const SkeletonLayout& layout, GameObject* parent, const SkeletonBuildOptions& options)
{
    GameObject* root = GameObject::Create(layout.name.empty() ? "Skeleton" : layout.name, parent);
    // Finds parents by name; each bone is entered once created, ready for the children that
    // follow.
    std::map<std::string, GameObject*> made;
    auto material = options.material ? options.material : Material::Default();
    for (const BoneLayout& bone : layout.bones)
    {
        auto found = made.find(bone.parent);
        // In a layout filled by hand, a parent that is unknown or comes later doesn't fail: the
        // bone goes under the root.
        GameObject* under = bone.parent.empty() || found == made.end() ? root : found->second;
        GameObject* object = GameObject::Create(bone.name, under);
        // Position and rotation are local, so moving or turning a bone carries its children along.
        object->transform().localPosition = bone.position;
        object->transform().localRotation = Quaternion::Euler(bone.rotation.x, bone.rotation.y, bone.rotation.z);
        auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer->sharedMesh = BoneMesh(bone, options.segments);
        // The bone's own object is the root bone, so each mesh follows its own bone.
        renderer->rootBone = Handle<GameObject>(object);
        renderer->SetSharedMaterial(material);
        // The collider shares the renderer's mesh; no second copy is built.
        if (options.colliders)
            object->AddComponent<MeshCollider>()->sharedMesh = renderer->sharedMesh;
        made[bone.name] = object;
    }
    return root;
}

} // namespace engine
