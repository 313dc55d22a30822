/*
 * Turns an image's rectangle, sprite and fill settings into triangles in local space, then sends
 * them to the renderer. FilledTriangles first fits the rectangle to the sprite's aspect, then
 * builds a quad, a cropped quad or a radial fan. Draw collapses the quads to a plain rectangle
 * when the transform is axis-aligned, and otherwise moves each vertex to raster space. Texture
 * coordinates are taken from the whole fitted rectangle, so a partial fill crops the sprite
 * instead of squeezing it.
 */
#include "engine/ui/drawing/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{
namespace
{
constexpr float Pi = 3.14159265358979f;

// Where a ray from c (inside the closed rectangle) leaves it.
Vector2 Exit(const Rect& r, Vector2 c, float degrees)
{
    float rad = degrees * Pi / 180.0f;
    Vector2 d{std::cos(rad), std::sin(rad)};
    float best = -1;
    // Keeps the nearest edge ahead of c. The lower bound on t drops an edge that c itself lies on,
    // as it does for the 90 and 180 degree fills.
    auto consider = [&](float t) {
        if (t > 1e-6f && (best < 0 || t < best))
            best = t;
    };
    // The cosine or sine of an axis-aligned ray can come out as a tiny residue instead of 0; the
    // threshold keeps it from being used as a divisor.
    if (d.x > 1e-7f)
        consider((r.x + r.width - c.x) / d.x);
    if (d.x < -1e-7f)
        consider((r.x - c.x) / d.x);
    if (d.y > 1e-7f)
        consider((r.y + r.height - c.y) / d.y);
    if (d.y < -1e-7f)
        consider((r.y - c.y) / d.y);
    if (best < 0)
        return c;
    return {c.x + d.x * best, c.y + d.y * best};
}

Vector2 Uv(const Rect& r, Vector2 p)
{
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    // v runs down from the top while y runs up, so the rectangle's top edge gets 0. A side of zero
    // length gives 0 instead of a division by zero.
    float v = r.height != 0 ? 1 - (p.y - r.y) / r.height : 0;
    return {u, v};
}

void Quad(std::vector<Vertex>& out, const Rect& whole, const Rect& part)
{
    Vector2 p00{part.x, part.y}, p10{part.x + part.width, part.y};
    Vector2 p11{part.x + part.width, part.y + part.height}, p01{part.x, part.y + part.height};
    // Draw reads vertices 0 and 2 as opposite corners, so this order must stay.
    for (Vector2 p : {p00, p10, p11, p00, p11, p01})
        out.push_back({p, Uv(whole, p)});
}
} // namespace

void Image::SetFillAmount(float amount)
{
    // NaN is tested first because clamp would let it through, and the test for an empty fill would
    // then miss it.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    if (!sprite_)
        return;
    Vector2 size = sprite_->NativeSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (auto* rect = rectTransform())
    {
        // With the anchors on one point their span is zero, so sizeDelta is the whole size.
        rect->anchorMax = rect->anchorMin;
        rect->sizeDelta = size;
    }
}

Rect Image::AspectRect(const Rect& local) const
{
    if (!preserveAspect_ || !sprite_)
        return local;
    Vector2 size = sprite_->NativeSize();
    // Both ratios below divide by a height, so empty sizes leave before them.
    if (size.x <= 0 || size.y <= 0 || local.width <= 0 || local.height <= 0)
        return local;
    float spriteRatio = size.x / size.y;
    float rectRatio = local.width / local.height;
    Rect r = local;
    if (spriteRatio > rectRatio)
    {
        // The sprite is the wider one: it keeps the full width and is centred vertically. A
        // 200x100 sprite in a 100x100 rectangle becomes 100x50, moved up by 25.
        r.height = local.width / spriteRatio;
        r.y = local.y + (local.height - r.height) / 2;
    }
    else
    {
        r.width = local.height * spriteRatio;
        r.x = local.x + (local.width - r.width) / 2;
    }
    return r;
}

std::vector<Vertex> Image::FilledTriangles(const Rect& localRect) const
{
    Rect local = AspectRect(localRect);
    std::vector<Vertex> out;
    if (type_ != Type::Filled)
    {
        Quad(out, local, local);
        return out;
    }
    float amount = fillAmount_;
    if (amount <= 0)
        return out;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical)
    {
        Rect part = local;
        if (fillMethod_ == FillMethod::Horizontal)
        {
            part.width = local.width * amount;
            // Any origin other than Right fills from the left. At amount 0.25 from the right, x
            // starts at 75% of the width and u runs from 0.75 to 1.
            if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right))
                part.x = local.x + local.width - part.width;
        }
        else
        {
            part.height = local.height * amount;
            if (fillOrigin_ == static_cast<int>(OriginVertical::Top))
                part.y = local.y + local.height - part.height;
        }
        Quad(out, local, part);
        return out;
    }

    // Radial: a sweep from a start direction around a centre, clockwise or not.
    int origin = std::clamp(fillOrigin_, 0, 3);
    float range = 360;
    Vector2 c{local.x + local.width / 2, local.y + local.height / 2};
    float clockwiseStart = 0;
    if (fillMethod_ == FillMethod::Radial360)
    {
        static constexpr float starts[] = {-90, 0, 90, 180};
        clockwiseStart = starts[origin];
    }
    else if (fillMethod_ == FillMethod::Radial180)
    {
        range = 180;
        static constexpr float starts[] = {180, 90, 0, -90};
        const Vector2 centres[] = {{c.x, local.y}, {local.x, c.y}, {c.x, local.y + local.height},
                                   {local.x + local.width, c.y}};
        clockwiseStart = starts[origin];
        c = centres[origin];
    }
    else
    {
        range = 90;
        static constexpr float starts[] = {90, 0, -90, 180};
        const Vector2 centres[] = {{local.x, local.y}, {local.x, local.y + local.height},
                                   {local.x + local.width, local.y + local.height}, {local.x + local.width, local.y}};
        clockwiseStart = starts[origin];
        c = centres[origin];
    }
    float sweep = range * amount;
    // Half and quarter fills cover the same area either way round, so the counter-clockwise start
    // is the clockwise end: 180 - 180 = 0 for the first half-circle origin. A full circle starts
    // at the same ray both ways.
    float start = fillClockwise_ ? clockwiseStart : (fillMethod_ == FillMethod::Radial360 ? clockwiseStart
                                                                                           : clockwiseStart - range);
    float direction = fillClockwise_ ? -1.0f : 1.0f;

    // The fan runs from the centre to the start ray's exit, the corners passed on the way, and the
    // end ray's exit.
    std::vector<Vector2> fan{c, Exit(local, c, start)};
    struct Corner
    {
        float at;
        Vector2 p;
    };
    std::vector<Corner> corners;
    for (Vector2 p : {Vector2{local.x, local.y}, Vector2{local.x + local.width, local.y},
                      Vector2{local.x + local.width, local.y + local.height}, Vector2{local.x, local.y + local.height}})
    {
        // A quarter fill's centre is itself a corner, and has no direction from the centre.
        if (std::abs(p.x - c.x) < 1e-4f && std::abs(p.y - c.y) < 1e-4f)
            continue;
        float angle = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / Pi;
        // Degrees travelled from the start in the sweep's direction. fmod keeps the sign of its
        // input, so 720 is added to make it positive first. Starting at 90 clockwise, a corner at
        // 45 gives 765, hence 45, and one at 135 gives 675, hence 315.
        float relative = std::fmod((angle - start) * direction + 720.0f, 360.0f);
        // Corners on the start or end ray are left out, since Exit already supplies those points.
        // With a sweep of 90, the corner at 45 stays and the one at 315 goes.
        if (relative > 1e-4f && relative < sweep - 1e-4f)
            corners.push_back({relative, p});
    }
    // The corners were collected in rectangle order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.at < b.at; });
    for (auto& corner : corners)
        fan.push_back(corner.p);
    fan.push_back(Exit(local, c, start + direction * sweep));
    for (size_t i = 1; i + 1 < fan.size(); ++i)
    {
        out.push_back({fan[0], Uv(local, fan[0])});
        out.push_back({fan[i], Uv(local, fan[i])});
        out.push_back({fan[i + 1], Uv(local, fan[i + 1])});
    }
    return out;
}

void Image::Draw(const GraphicDraw& draw) const
{
    Color tint = WithAlpha(color(), draw.alpha * canvasAlpha());
    if (sprite_)
        tint = Multiply(tint, sprite_->tint());
    if (tint.a <= 0)
        return;
    const Rect& local = draw.geometry.local;
    // A radial fill is not a rectangle, so it takes the triangle path even when nothing is
    // rotated.
    bool simpleShape = type_ != Type::Filled || fillMethod_ == FillMethod::Horizontal ||
                       fillMethod_ == FillMethod::Vertical;
    if (simpleShape && draw.geometry.toScreen.IsAxisAligned())
    {
        auto triangles = FilledTriangles(local);
        if (triangles.empty())
            return;
        // Triangles 0 and 2 hold the part's lower-left and upper-right corners.
        Vector2 a = draw.geometry.toScreen.Apply(triangles[0].position);
        Vector2 b = draw.geometry.toScreen.Apply(triangles[2].position);
        Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        // v falls as y rises, so vertex 2 has the smaller v; min and abs turn the full image's
        // corners 0,1 and 1,0 into the rectangle 0,0,1,1.
        Rect uv{std::min(triangles[0].uv.x, triangles[2].uv.x), std::min(triangles[0].uv.y, triangles[2].uv.y),
                std::abs(triangles[2].uv.x - triangles[0].uv.x), std::abs(triangles[2].uv.y - triangles[0].uv.y)};
        if (sprite_)
            draw.renderer.DrawSprite(*sprite_, draw.ToRaster(screen), uv, tint);
        else
            draw.renderer.FillRect(draw.ToRaster(screen), tint);
        return;
    }
    auto triangles = FilledTriangles(local);
    if (triangles.empty())
        return;
    for (auto& vertex : triangles)
        vertex.position = draw.ToRaster(draw.geometry.toScreen.Apply(vertex.position));
    // The sprite pointer is null for a plain coloured image.
    draw.renderer.DrawTriangles(triangles, sprite_.get(), tint);
}

} // namespace engine::ui
