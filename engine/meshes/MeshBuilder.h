#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine
{

// Builds meshes vertex by vertex. Faces are given as the device engine sees them: corners clockwise from the
// side the face is seen from.
class MeshBuilder
{
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    int32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
    void AddTriangle(int32_t a, int32_t b, int32_t c);
    // A flat quad with corners bottom-left, top-left, top-right, bottom-right as seen from its front.
    void AddQuad(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Vector3 normal);
    // Another mesh's triangles, moved by a matrix (normals through its inverse transpose).
    void Append(const Mesh& other, const Matrix4x4& matrix);

    // The mesh with its bounds computed.
    std::shared_ptr<Mesh> Build();

private:
    Mesh mesh_;
};

} // namespace engine
