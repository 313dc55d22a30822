/*
 * Collects vertices and triangles in one mesh, then hands it over through Build. AddVertex returns
 * the index that AddTriangle expects; AddQuad and Append go through these same two calls, so
 * positions, normals and texture coordinates stay in step, one of each per vertex.
 */
#include "engine/meshes/MeshBuilder.h"

#include <algorithm>

namespace engine
{
namespace
{
// Room for `more` items, growing by at least half again so that many appends copy the list only a few times.
template <class T> void Grow(std::vector<T>& list, size_t more)
{
    // With 100 items in a capacity of 100, 10 more need 110 but reserve 150.
    const size_t needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
}
} // namespace

int32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv)
{
    mesh_.vertices.push_back(position);
    mesh_.normals.push_back(normal.Normalized());
    mesh_.uv.push_back(uv);
    return static_cast<int32_t>(mesh_.vertices.size() - 1);
}

// Indices are stored unchecked, so they must refer to vertices of this builder.
void MeshBuilder::AddTriangle(int32_t a, int32_t b, int32_t c)
{
    mesh_.triangles.push_back(a);
    mesh_.triangles.push_back(b);
    mesh_.triangles.push_back(c);
}

void MeshBuilder::AddQuad(Vector3 bl, Vector3 tl, Vector3 tr, Vector3 br, Vector3 normal)
{
    int32_t a = AddVertex(bl, normal, {0, 0});
    int32_t b = AddVertex(tl, normal, {0, 1});
    int32_t c = AddVertex(tr, normal, {1, 1});
    int32_t d = AddVertex(br, normal, {1, 0});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::Append(const Mesh& other, const Matrix4x4& matrix)
{
    // Taken before any vertex is added: index 0 of the other mesh becomes this index here.
    const auto base = static_cast<int32_t>(mesh_.vertices.size());
    // Keeps normals at right angles to the surface under uneven scaling: stretching x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0), which AddVertex then normalises.
    const Matrix4x4 normalMatrix = matrix.InverseAffine().transpose();
    const bool mirrored = matrix.Determinant3x3() < 0;
    Grow(mesh_.vertices, other.vertices.size());
    Grow(mesh_.normals, other.vertices.size());
    Grow(mesh_.uv, other.vertices.size());
    Grow(mesh_.triangles, other.triangles.size());
    for (size_t i = 0; i < other.vertices.size(); ++i)
    {
        Vector3 normal = i < other.normals.size() ? normalMatrix.MultiplyVector(other.normals[i]) : Vector3::Up();
        Vector2 uv = i < other.uv.size() ? other.uv[i] : Vector2{};
        AddVertex(matrix.MultiplyPoint3x4(other.vertices[i]), normal, uv);
    }
    // One or two indices left over at the end make no triangle and are dropped.
    for (size_t i = 0; i + 2 < other.triangles.size(); i += 3)
    {
        // A mirroring matrix turns the winding round; swap two corners to keep the faces outwards.
        if (mirrored)
            AddTriangle(base + other.triangles[i], base + other.triangles[i + 2], base + other.triangles[i + 1]);
        else
            AddTriangle(base + other.triangles[i], base + other.triangles[i + 1], base + other.triangles[i + 2]);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build()
{
    // The data moves out, so the builder is used up after this call.
    auto mesh = std::make_shared<Mesh>(std::move(mesh_));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine
