#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Mesh data as an asset: {"name", "vertices": [[x, y, z], ...], "triangles": [i, ...]}. Nothing draws it
// headless; renderers hold it and tests read it.
struct Mesh
{
    static constexpr std::string_view AssetTypeName = "Mesh";
    static constexpr std::string_view AssetTypeFullName = "engine.Mesh";

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
};

// Throws nlohmann::json::exception on a malformed entry; a triangle list not in threes or naming a vertex that
// is not there is refused.
void from_json(const nlohmann::json& json, Mesh& mesh);

} // namespace engine
