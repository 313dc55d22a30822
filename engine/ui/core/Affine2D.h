#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace engine::ui
{

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2D operator*(const Affine2D& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // The identity when the map is singular (a zero scale); callers treat such nodes as hitting nothing.
    Affine2D Inverse() const
    {
        float det = a * d - b * c;
        if (det == 0)
            return {};
        float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }

    static constexpr Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D Rotate(float degrees)
    {
        if (degrees == 0)
            return {};
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

} // namespace engine::ui
