#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine
{

void from_json(const nlohmann::json& json, Mesh& mesh)
{
    mesh.name = json.value("name", std::string());
    mesh.vertices.clear();
    for (const auto& vertex : json.value("vertices", nlohmann::json::array()))
    {
        if (!vertex.is_array() || vertex.size() != 3)
            throw std::runtime_error("Mesh \"" + mesh.name + "\": a vertex is not [x, y, z]");
        mesh.vertices.push_back({vertex[0].get<float>(), vertex[1].get<float>(), vertex[2].get<float>()});
    }
    mesh.triangles = json.value("triangles", std::vector<int32_t>{});
    if (mesh.triangles.size() % 3 != 0)
        throw std::runtime_error("Mesh \"" + mesh.name + "\": the triangle list is not in threes");
    for (int32_t index : mesh.triangles)
    {
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size())
            throw std::runtime_error("Mesh \"" + mesh.name + "\": a triangle names a vertex that is not there");
    }
}

} // namespace engine
