#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/Affine2D.h"

#include <array>

namespace engine::ui
{

// Where a rectangle is: its own rectangle around its pivot (x, y is the lower-left corner relative to the
// pivot) and the map from that space to screen pixels (origin lower-left, y up).
struct RectGeometry
{
    Affine2D toScreen;
    Rect local;

    // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
    std::array<Vector2, 4> Corners() const
    {
        return {toScreen.Apply({local.x, local.y}), toScreen.Apply({local.x, local.y + local.height}),
                toScreen.Apply({local.x + local.width, local.y + local.height}),
                toScreen.Apply({local.x + local.width, local.y})};
    }
    // The axis-aligned bounds of the corners.
    Rect ScreenRect() const;
    bool Contains(Vector2 screenPoint) const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const { return toScreen.Inverse().Apply(screenPoint); }
};

Rect Intersect(const Rect& a, const Rect& b);

} // namespace engine::ui
