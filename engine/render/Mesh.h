#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Triangles over shared vertices, with normals and texture coordinates (optional). Winding: a triangle is
// seen from the side where its corners run clockwise, as on the device engine. Meshes are assets shared by
// renderers and colliders; code that changes the arrays calls MarkModified (RecalculateBounds and
// RecalculateNormals do), so the window uploads them again.
//
// As an asset: {"name", "vertices": [[x, y, z], ...], "triangles": [i, ...], "normals"?, "uv"?}.
struct Mesh
{
    static constexpr std::string_view AssetTypeName = "Mesh";
    static constexpr std::string_view AssetTypeFullName = "engine.Mesh";

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals; // one per vertex, or empty
    std::vector<Vector2> uv;      // one per vertex, or empty
    std::vector<int32_t> triangles;
    // Local box around the vertices (RecalculateBounds).
    Bounds bounds;
    // Bumped by MarkModified.
    uint64_t version = 0;

    void MarkModified() { ++version; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' normals.
    void RecalculateNormals();
    size_t triangleCount() const { return triangles.size() / 3; }
    // Whether the triangle list is in threes and names only vertices that exist, and the optional arrays
    // match the vertices.
    bool IsValid() const;
};

// Throws on a malformed entry: a vertex that is not [x, y, z], a triangle list not in threes or naming a
// vertex that is not there, normals or uv whose count differs from the vertices'.
void from_json(const nlohmann::json& json, Mesh& mesh);

} // namespace engine
