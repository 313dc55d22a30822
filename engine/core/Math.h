/*
 * Supplies the small value types for vectors, rotations, colours and rectangles that the geometry
 * and matrix code compute with. Operations return new values, apart from Vector3's +=, and none of
 * them allocates or throws. Rotations are unit quaternions built from an axis and an angle,
 * combined with * and applied to vectors with *, the right-hand operand acting first. Equality
 * compares components exactly, so results that differ by rounding are unequal.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine
{

struct Vector2
{
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3
{
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vector3&) const = default;
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    // A vector of length 1e-6 or less gives exact zero instead of a division by almost nothing.
    // LookRotation relies on this: it compares the result with the zero vector to detect a
    // direction it cannot use.
    Vector3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};

struct Quaternion
{
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis)
    {
        Vector3 n = axis.Normalized();
        // Half the angle, in radians, hence 360 and not 180. For 90 degrees about the up axis,
        // half is 0.785 and the result is about (0, 0.707, 0, 0.707).
        float half = degrees * 3.14159265358979f / 360.0f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Unity's order: z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg)
    {
        // The rightmost factor reaches the vector first, so swapping the factors gives a different
        // rotation.
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
    }
    constexpr Quaternion operator*(Quaternion q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix; the quaternion must have unit length. With 90 degrees
    // about up and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross
    // product adds (0, 0, -1), giving (1, 0, 0): forward turns to right.
    constexpr Vector3 operator*(Vector3 v) const
    {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Negating the vector part inverts a unit quaternion only; there is no division by the squared
    // length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Along the shorter arc; t outside [0, 1] carries on along the same arc (overshooting eases use it).
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t)
    {
        float cosine = Dot(a, b);
        // q and -q are the same rotation. A negative dot product means b lies on the far side, so
        // flipping it makes the blend take the shorter way.
        if (cosine < 0)
        {
            b = {-b.x, -b.y, -b.z, -b.w};
            cosine = -cosine;
        }
        float wa = 1 - t;
        float wb = t;
        // Close to 1 the sine in the divisor nears zero, and rounding could push the cosine above
        // 1, where acos gives NaN. The plain linear weights are used there, and the normalising
        // below corrects the length.
        if (cosine < 0.9995f)
        {
            float angle = std::acos(cosine);
            float sine = std::sin(angle);
            wa = std::sin((1 - t) * angle) / sine;
            wb = std::sin(t * angle) / sine;
        }
        Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
        float length = std::sqrt(Dot(q, q));
        return length > 1e-6f ? Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : b;
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

struct Color
{
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    // Left and top-most coordinates x and y are inside, x + width and y + height are outside, so
    // rectangles that share an edge never both contain a point on it. A zero width or height
    // contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
