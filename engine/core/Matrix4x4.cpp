/*
 * Builds transform and projection matrices, multiplies them and inverts them, with storage at
 * m[column * 4 + row]. Translate, Scale and Rotate are TRS with the other parts neutral.
 * Projections go through operator* on a Vector4 or MultiplyPoint, which use the bottom row, while
 * InverseAffine ignores that row. Only the general inverse goes through GLM.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#define GLM_FORCE_CTOR_INIT
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine
{

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s)
{
    // The first three columns are the rotated x, y and z axes, each multiplied by its own scale
    // factor, which is what makes the scale act before the rotation. The formula expects a unit
    // quaternion; another length would distort the axes.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset)
{
    return TRS(offset, {}, Vector3::One());
}
Matrix4x4 Matrix4x4::Scale(Vector3 scale)
{
    return TRS({}, {}, scale);
}
Matrix4x4 Matrix4x4::Rotate(Quaternion rotation)
{
    return TRS({}, rotation, Vector3::One());
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f)
{
    // The angle is the full vertical field of view, halved and turned into radians here. 90
    // degrees gives t = 1; aspect then narrows only x.
    const float t = 1.0f / std::tan(fov * 3.14159265358979f / 360.0f);
    Matrix4x4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // The -1 in m[11] makes w equal to -z, the distance in front of the view. At z = -n the depth
    // row gives -n, which divided by w = n is -1; at z = -f it gives +1. m[15] must be cleared
    // because a new matrix starts as the identity.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    r.m[15] = 0;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f)
{
    // Starting from the identity leaves w at 1, so there is no perspective. With l = 0 and r = 10,
    // m[0] is 0.2 and m[12] is -1, taking x = 0 to -1 and x = 10 to 1.
    Matrix4x4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    // Column c of the product is this matrix applied to column c of o, so o acts on a point first.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = m[row] * o.m[c * 4] + m[4 + row] * o.m[c * 4 + 1] + m[8 + row] * o.m[c * 4 + 2] +
                               m[12 + row] * o.m[c * 4 + 3];
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    float w = std::abs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Matrix4x4 Matrix4x4::inverse() const
{
    glm::mat4 g;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            g[c][row] = m[c * 4 + row];
    // Tested before inverting because glm::inverse divides by the determinant.
    if (std::abs(glm::determinant(g)) < 1e-30f)
        return Identity();
    glm::mat4 inv = glm::inverse(g);
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c * 4 + row] = inv[c][row];
    return r;
}

float Matrix4x4::Determinant3x3() const
{
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

Matrix4x4 Matrix4x4::InverseAffine() const
{
    const float det = Determinant3x3();
    Matrix4x4 r;
    if (std::abs(det) < 1e-30f)
    {
        // One zero scale factor already makes the determinant zero, so the whole 3x3 part and the
        // translation are cleared, and MultiplyPoint3x4 then sends every point to the origin.
        for (float& v : r.m)
            v = 0;
        r.m[15] = 1;
        return r;
    }
    const float inv = 1.0f / det;
    // The 3x3 inverse by cofactors.
    r.m[0] = (m[5] * m[10] - m[6] * m[9]) * inv;
    r.m[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
    r.m[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r.m[4] = (m[6] * m[8] - m[4] * m[10]) * inv;
    r.m[5] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r.m[6] = (m[2] * m[4] - m[0] * m[6]) * inv;
    r.m[8] = (m[4] * m[9] - m[5] * m[8]) * inv;
    r.m[9] = (m[1] * m[8] - m[0] * m[9]) * inv;
    r.m[10] = (m[0] * m[5] - m[1] * m[4]) * inv;
    r.m[3] = r.m[7] = r.m[11] = 0;
    // The inverse translation is the old position carried through the inverse 3x3 part and
    // negated, so that part must be filled in first. For scale 2 at x = 4, m[0] is 0.5, t.x is 2
    // and m[12] is -2, which takes x = 4 back to 0.
    Vector3 t = r.MultiplyVector(GetPosition());
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

} // namespace engine
