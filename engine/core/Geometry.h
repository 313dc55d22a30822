#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine
{

// A half-line: origin plus t * direction, t >= 0. The direction is kept normalised.
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane of points p with Dot(normal, p) + distance = 0; the normal is kept normalised.
struct Plane
{
    Vector3 normal = Vector3::Up();
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint))
    {
    }
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    // The distance along the ray to the plane, when the ray meets it in front of its origin. A ray parallel to
    // the plane never meets it; one pointing away meets it behind (no result).
    std::optional<float> Raycast(const Ray& ray) const
    {
        const float along = Vector3::Dot(ray.direction, normal);
        if (std::abs(along) < 1e-8f)
            return std::nullopt;
        const float enter = -GetDistanceToPoint(ray.origin) / along;
        if (enter < 0)
            return std::nullopt;
        return enter;
    }
};

// An axis-aligned box by centre and half-size.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi)
    {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(Vector3 point)
    {
        Vector3 lo = min(), hi = max();
        SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                  {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
    }
    void Encapsulate(const Bounds& other)
    {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    constexpr bool Contains(Vector3 p) const
    {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const
    {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }

    // The distance along the ray to where it enters the box (0 when it starts inside), up to maxDistance.
    std::optional<float> IntersectRay(const Ray& ray, float maxDistance = INFINITY) const;
    constexpr bool operator==(const Bounds&) const = default;
};

// Where a ray (origin + t * direction, the direction not necessarily normalised) enters and leaves a box
// given by its corners; nothing when it misses, or meets the box only beyond maxT or behind the origin.
struct SlabHit
{
    float enter = 0;
    float exit = 0;
    int enterAxis = -1; // -1 when the origin is inside
};
std::optional<SlabHit> IntersectSlabs(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float maxT);

inline std::optional<float> Bounds::IntersectRay(const Ray& ray, float maxDistance) const
{
    auto hit = IntersectSlabs(ray.origin, ray.direction, min(), max(), maxDistance);
    if (!hit)
        return std::nullopt;
    return hit->enterAxis < 0 ? 0.0f : hit->enter;
}

inline std::optional<SlabHit> IntersectSlabs(Vector3 origin, Vector3 direction, Vector3 lo, Vector3 hi, float maxT)
{
    float enter = 0, exit = maxT;
    int axis = -1;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(d[i]) < 1e-12f)
        {
            if (o[i] < l[i] || o[i] > h[i])
                return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (l[i] - o[i]) * inv;
        float t1 = (h[i] - o[i]) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit)
            return std::nullopt;
    }
    return SlabHit{enter, exit, axis};
}

// Signed angle in degrees from one vector to another about an axis (positive counter-clockwise seen from
// where the axis points, in a left-handed world: clockwise seen from above for the up axis).
inline float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    const float denominator = std::sqrt(Vector3::Dot(from, from) * Vector3::Dot(to, to));
    if (denominator < 1e-15f)
        return 0;
    const float cosine = std::clamp(Vector3::Dot(from, to) / denominator, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    const float sign = Vector3::Dot(axis, Vector3::Cross(from, to)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

} // namespace engine

namespace engine
{

// The rotation whose forward (z) axis points along `forward` and whose up axis leans towards `up`.
inline Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up())
{
    Vector3 f = forward.Normalized();
    if (f == Vector3{})
        return Quaternion::Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3{})
        r = Vector3::Cross(std::abs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to a quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0)
    {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    else if (r.x > u.y && r.x > f.z)
    {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    else if (u.y > f.z)
    {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

} // namespace engine
