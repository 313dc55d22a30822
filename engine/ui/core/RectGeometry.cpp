/*
 * Gives the screen bounds, hit-testing and overlap of rectangles placed by an affine map.
 */
#include "engine/ui/core/RectGeometry.h"

#include <algorithm>

namespace engine::ui
{

Rect RectGeometry::ScreenRect() const
{
    if (toScreen.IsAxisAligned())
    {
        // Two opposite corners are enough here, but a negative scale can swap them, hence the min
        // and abs.
        Vector2 p0 = toScreen.Apply({local.x, local.y});
        Vector2 p1 = toScreen.Apply({local.x + local.width, local.y + local.height});
        return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
    }
    auto corners = Corners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (auto& p : corners)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectGeometry::Contains(Vector2 screenPoint) const
{
    // A rectangle scaled to nothing has no inverse map, so it contains no point.
    if (toScreen.Determinant() == 0)
        return false;
    Vector2 p = ScreenToLocal(screenPoint);
    // The right and upper edges are excluded, so neighbours sharing an edge don't both claim a
    // point on it.
    return p.x >= local.x && p.y >= local.y && p.x < local.x + local.width && p.y < local.y + local.height;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    // Rectangles that don't meet give zero size, not a negative one: x spans 0..10 and 20..30 give
    // x 20, width 0.
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace engine::ui
