/*
 * Computes a mesh's bounds and normals and loads meshes from JSON. Loading fills the arrays,
 * checks that they fit together, and only then derives the bounds and any normals not given.
 * IsValid applies the same rules to a mesh built in code, but answers false where loading throws.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace engine
{

void Mesh::RecalculateBounds()
{
    if (vertices.empty())
        bounds = Bounds{};
    else
    {
        // Starting from a real vertex keeps the origin out of the box: vertices with x from 5 to 8
        // give 5 to 8, not 0 to 8.
        Vector3 lo = vertices.front(), hi = vertices.front();
        for (const Vector3& v : vertices)
        {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        bounds.SetMinMax(lo, hi);
    }
    MarkModified();
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3{});
    // The i + 2 limit leaves out an unfinished triple at the end.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
             c = static_cast<size_t>(triangles[i + 2]);
        // A negative index becomes a huge size_t in the cast, so this one comparison catches it
        // too.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // Clockwise corners seen from the front: (b - a) x (c - a) points to the viewer in a left-handed world.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is twice the triangle's area long, so larger triangles weigh more in a
        // shared corner's normal. Normalising has to wait until all triangles are added.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    MarkModified();
}

bool Mesh::IsValid() const
{
    if (triangles.size() % 3 != 0)
        return false;
    for (int32_t index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            return false;
    // Normals and uv may each be missing, but when present there must be one per vertex.
    return (normals.empty() || normals.size() == vertices.size()) && (uv.empty() || uv.size() == vertices.size());
}

void from_json(const nlohmann::json& json, Mesh& mesh)
{
    // Read first because the error messages quote it.
    mesh.name = json.value("name", std::string());
    auto vectors = [&](const char* key, size_t size, auto make) {
        // A missing key counts as an empty array, so it raises no error here.
        for (const auto& entry : json.value(key, nlohmann::json::array()))
        {
            if (!entry.is_array() || entry.size() != size)
                throw std::runtime_error("Mesh \"" + mesh.name + "\": an entry of " + key + " has not " +
                                         std::to_string(size) + " numbers");
            make(entry);
        }
    };
    // Emptied because the entries are appended, and the mesh passed in may already hold some. An
    // exception further on leaves it partly filled.
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    vectors("vertices", 3, [&](const nlohmann::json& v) {
        mesh.vertices.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    });
    vectors("normals", 3, [&](const nlohmann::json& v) {
        mesh.normals.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    });
    vectors("uv", 2, [&](const nlohmann::json& v) { mesh.uv.push_back({v[0].get<float>(), v[1].get<float>()}); });
    mesh.triangles = json.value("triangles", std::vector<int32_t>{});
    if (mesh.triangles.size() % 3 != 0)
        throw std::runtime_error("Mesh \"" + mesh.name + "\": the triangle list is not in threes");
    for (int32_t index : mesh.triangles)
    {
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size())
            throw std::runtime_error("Mesh \"" + mesh.name + "\": a triangle names a vertex that is not there");
    }
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.vertices.size())
        throw std::runtime_error("Mesh \"" + mesh.name + "\": the normals do not match the vertices");
    if (!mesh.uv.empty() && mesh.uv.size() != mesh.vertices.size())
        throw std::runtime_error("Mesh \"" + mesh.name + "\": the uv do not match the vertices");
    mesh.RecalculateBounds();
    // Normals from the file are kept as they are.
    if (mesh.normals.empty())
        mesh.RecalculateNormals();
}

} // namespace engine
