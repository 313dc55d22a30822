/*
 * Generates the basic shapes by feeding computed corners to a MeshBuilder. Round shapes describe
 * their outline as a list of profile points, which Revolve turns into rings of vertices joined by
 * triangles; flat ends come from Cap. Box and Plane place their corners directly, and Bone merges
 * finished meshes with Append. Detail counts that are too small are raised to a workable minimum.
 */
#include "engine/meshes/PrimitiveMeshes.h"

#include "engine/meshes/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::PrimitiveMeshes
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// One point of an outline in the half-plane beside the y axis. Revolve joins neighbouring points,
// so the list must run from bottom to top or the faces turn inwards, and it needs at least two
// points because the texture's v divides by size - 1.
struct ProfilePoint
{
    float y;
    float radius;
    Vector2 normal; // (outwards, up)
};

// Revolves a profile (bottom to top) about the y axis.
void Revolve(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int segments)
{
    segments = std::max(3, segments);
    std::vector<int32_t> previous;
    for (size_t i = 0; i < profile.size(); ++i)
    {
        std::vector<int32_t> ring;
        const ProfilePoint& p = profile[i];
        // One vertex more than there are segments: the last lies on the first but has u = 1
        // instead of 0, so the texture doesn't run backwards across the closing segment.
        for (int j = 0; j <= segments; ++j)
        {
            const float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            ring.push_back(builder.AddVertex({p.radius * c, p.y, p.radius * s},
                                             {p.normal.x * c, p.normal.y, p.normal.x * s},
                                             {static_cast<float>(j) / static_cast<float>(segments),
                                              static_cast<float>(i) / static_cast<float>(profile.size() - 1)}));
        }
        if (!previous.empty())
            for (int j = 0; j < segments; ++j)
            {
                // Seen from outside, growing angles run to the right: bottom-left, top-left, top-right.
                builder.AddTriangle(previous[j], ring[j], ring[j + 1]);
                // At a pole the ring shrinks to a point, so one triangle of each pair has
                // practically no area.
                builder.AddTriangle(previous[j], ring[j + 1], previous[j + 1]);
            }
        previous = std::move(ring);
    }
}

// A fan around a centre vertex. The rim has its own vertices, as the side's normals point outwards
// and these point up or down; sharing them would round off the edge.
void Cap(MeshBuilder& builder, float y, float radius, bool top, int segments)
{
    segments = std::max(3, segments);
    const Vector3 normal{0, top ? 1.0f : -1.0f, 0};
    int32_t centre = builder.AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<int32_t> rim;
    for (int j = 0; j <= segments; ++j)
    {
        const float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        rim.push_back(builder.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, normal,
                                        {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
    }
    for (int j = 0; j < segments; ++j)
    {
        // The rim runs the same way round for both caps, so the top one needs its corners swapped
        // to face up.
        if (top)
            builder.AddTriangle(centre, rim[j + 1], rim[j]);
        else
            builder.AddTriangle(centre, rim[j], rim[j + 1]);
    }
}

// Half circles of a sphere of `radius` centred at `y`, from its lowest point up (bottom half) or from its
// equator up (top half).
void Hemisphere(std::vector<ProfilePoint>& profile, float centreY, float radius, bool top, int rings)
{
    // Adds rings + 1 points, both ends included: with rings = 2 the bottom half has the angles
    // -90, -45 and 0 degrees.
    rings = std::max(2, rings);
    for (int i = 0; i <= rings; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f; // from the equator
        const float c = std::cos(angle), s = std::sin(angle);
        profile.push_back({centreY + radius * s, radius * c, {c, s}});
    }
}
} // namespace

std::shared_ptr<Mesh> Box(Vector3 size)
{
    MeshBuilder builder("Box");
    const Vector3 h = size * 0.5f;
    // For each face: outward normal n, the face's up v; its right as seen from outside is Cross(n, v).
    const Vector3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const Vector3 ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const Vector3 n = normals[f], v = ups[f], u = Vector3::Cross(n, v);
        // Scale multiplies component by component. For size (2, 4, 6) and the +z face, c is (0, 0,
        // 3), du (-1, 0, 0) and dv (0, 2, 0), so the bottom-left corner is (1, -2, 3).
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        builder.AddQuad(c - du - dv, c - du + dv, c + du + dv, c + du - dv, n);
    }
    return builder.Build();
}

std::shared_ptr<Mesh> Plane(float width, float depth, int divisions)
{
    MeshBuilder builder("Plane");
    divisions = std::max(1, divisions);
    // Vertices along a side: 10 divisions need 11, so 121 in all.
    const int n = divisions + 1;
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
        {
            const float u = static_cast<float>(ix) / static_cast<float>(divisions);
            const float v = static_cast<float>(iz) / static_cast<float>(divisions);
            builder.AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    // Seen from above, x runs right and z up.
    for (int iz = 0; iz < divisions; ++iz)
        for (int ix = 0; ix < divisions; ++ix)
        {
            // Matches the row-by-row order above: with n = 11, the cell ix = 2, iz = 1 has bl 13,
            // br 14, tl 24 and tr 25.
            const int32_t bl = iz * n + ix, br = bl + 1, tl = bl + n, tr = tl + 1;
            builder.AddTriangle(bl, tl, tr);
            builder.AddTriangle(bl, tr, br);
        }
    return builder.Build();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments)
{
    MeshBuilder builder("Cylinder");
    const float h = height * 0.5f;
    Revolve(builder, {{-h, radius, {1, 0}}, {h, radius, {1, 0}}}, segments);
    Cap(builder, h, radius, true, segments);
    Cap(builder, -h, radius, false, segments);
    return builder.Build();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings)
{
    MeshBuilder builder("Capsule");
    // The round ends can't be taller than the capsule: a radius of 0.8 at height 1 becomes 0.5,
    // leaving no shaft.
    radius = std::min(radius, height * 0.5f);
    const float shaft = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, -shaft, radius, false, rings / 2);
    // No points are needed for the shaft: Revolve joins the lower equator to the upper one. With
    // radius 0.5 and height 2 these lie at y = -0.5 and 0.5.
    Hemisphere(profile, shaft, radius, true, rings / 2);
    Revolve(builder, profile, segments);
    return builder.Build();
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings)
{
    MeshBuilder builder("Sphere");
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0, radius, false, rings / 2);
    profile.pop_back(); // the equator once
    Hemisphere(profile, 0, radius, true, rings / 2);
    Revolve(builder, profile, segments);
    return builder.Build();
}

std::shared_ptr<Mesh> Bone(float length, float thickness, int segments)
{
    MeshBuilder builder("Bone");
    const float shaftRadius = thickness * 0.5f;
    const float knob = thickness * 0.62f;
    // Height of the knobs' centres, set so that their tips end the bone: length 1 and thickness
    // 0.12 give a knob radius of 0.0744, centres at 0.4256 and tips at 0.5.
    const float end = length * 0.5f - knob;
    // The max keeps the shaft from a negative height when the knobs are longer than the bone.
    auto shaft = Cylinder(shaftRadius, std::max(0.0f, 2 * end), segments);
    builder.Append(*shaft, Matrix4x4::Identity());
    auto ball = Sphere(knob, segments, std::max(6, segments / 2 + 2));
    for (float y : {-end, end})
        for (float x : {-knob * 0.75f, knob * 0.75f})
            builder.Append(*ball, Matrix4x4::Translate({x, y, 0}));
    return builder.Build();
}

} // namespace engine::PrimitiveMeshes
