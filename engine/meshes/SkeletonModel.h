#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

// One shape of a bone made of several (a pair of legs, a spine with its spines): placed in the bone's own space.
struct BonePart
{
    Vector3 position;
    Vector3 rotation;
    Vector3 size{0.12f, 1, 0.12f};
    std::string shape = "bone";
};

// One bone of a skeleton: where it sits relative to its parent bone (or the skeleton's root), how it is
// turned (Euler degrees, z then x then y) and the box its shape fills (for a "bone", y is the length). A bone
// with parts is one mesh made of those shapes instead; its own size and shape are not drawn.
struct BoneLayout
{
    std::string name;
    std::string parent; // empty: under the root
    Vector3 position;
    Vector3 rotation;
    Vector3 size{0.12f, 1, 0.12f};
    std::string shape = "bone"; // "bone", "capsule", "cylinder", "box" or "sphere"
    std::vector<BonePart> parts;
};

// A skeleton to draw without outside models: bones by name, each a generated mesh.
// As JSON: {"name", "bones": [{"name", "parent"?, "position": [x,y,z], "rotation"?, "size"?, "shape"?,
// "parts"?: [{"position", "rotation"?, "size", "shape"?}]}]}.
struct SkeletonLayout
{
    std::string name;
    std::vector<BoneLayout> bones;
};

// Throws on a malformed layout: a bone without a name, a repeated name, a parent named before it is
// defined or not at all, an unknown shape, a size that is not positive.
void from_json(const nlohmann::json& json, SkeletonLayout& layout);

struct SkeletonBuildOptions
{
    std::shared_ptr<Material> material; // null: the default material
    bool colliders = false;             // a mesh-bounds collider on every bone, for picking
    int segments = 12;                  // round shapes' detail
};

// The model: a root object named after the layout with one child object per bone (nested as the parents
// say), each with a SkinnedMeshRenderer whose mesh is named after the bone and carried by the bone's own
// object. FindParts(root, boneName) finds them again. `parent` null: a root of the active scene.
GameObject* BuildSkeleton(const SkeletonLayout& layout, GameObject* parent = nullptr,
                          const SkeletonBuildOptions& options = {});

// A generated mesh of a shape filling a box of `size` centred on the origin, named `name`.
std::shared_ptr<Mesh> ShapeMesh(const std::string& shape, Vector3 size, std::string name, int segments = 12);
// The mesh of a bone: its shape, or its parts merged into one mesh, named after the bone.
std::shared_ptr<Mesh> BoneMesh(const BoneLayout& bone, int segments = 12);

} // namespace engine
