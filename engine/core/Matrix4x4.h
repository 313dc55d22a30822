#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine
{

struct Vector4
{
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// A 4x4 matrix, column-major as OpenGL takes it: m[column * 4 + row]. Points are columns (M * p).
struct Matrix4x4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }

    static constexpr Matrix4x4 Identity() { return {}; }
    // Scale first, then rotation, then translation (a transform's local matrix).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Scale(Vector3 scale);
    static Matrix4x4 Rotate(Quaternion rotation);
    // OpenGL clip space (z from -1 at near to 1 at far) for a view looking down its -z axis.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Affine use: the bottom row is taken as 0, 0, 0, 1.
    Vector3 MultiplyPoint3x4(Vector3 p) const
    {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vector3 GetColumn3(int column) const { return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2]}; }
    Vector3 GetPosition() const { return GetColumn3(3); }

    // General inverse; the identity when the matrix cannot be inverted.
    Matrix4x4 inverse() const;
    // Inverse of a matrix whose bottom row is 0, 0, 0, 1 (cheaper; zero scale gives zero, not infinities).
    Matrix4x4 InverseAffine() const;
    Matrix4x4 transpose() const;
    float Determinant3x3() const;

    bool operator==(const Matrix4x4&) const = default;
};

// The world box around a local box carried by a matrix.
inline Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    Bounds world;
    world.center = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    world.extents = {std::abs(m.m[0]) * e.x + std::abs(m.m[4]) * e.y + std::abs(m.m[8]) * e.z,
                     std::abs(m.m[1]) * e.x + std::abs(m.m[5]) * e.y + std::abs(m.m[9]) * e.z,
                     std::abs(m.m[2]) * e.x + std::abs(m.m[6]) * e.y + std::abs(m.m[10]) * e.z};
    return world;
}

} // namespace engine
