#pragma once

#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

// Meshes made in code, centred on the origin, with normals and texture coordinates; no art files needed.
// Round shapes are surfaces of revolution about the y axis.
namespace PrimitiveMeshes
{
// A box of the given size: 24 vertices, 12 triangles (each face flat-shaded).
std::shared_ptr<Mesh> Box(Vector3 size = Vector3::One());
// A flat rectangle in the x-z plane facing up, `divisions` quads along each side.
std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int divisions = 10);
// A cylinder standing on the y axis, with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
// A cylinder with round ends; `height` is the whole length, ends included.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
// A bone: a shaft along the y axis with a double knob at each end, `length` long in all, the shaft
// `thickness` across and the knobs about twice that.
std::shared_ptr<Mesh> Bone(float length = 1, float thickness = 0.12f, int segments = 12);
} // namespace PrimitiveMeshes

} // namespace engine
