#pragma once

#include "engine/ui/core/IRenderer.h"
#include "engine/ui/core/RectGeometry.h"

namespace engine::ui
{

// What a graphic needs to draw itself: where it is (UI space), the group alpha, and how UI screen points map
// to raster pixels (y flipped).
struct GraphicDraw
{
    IRenderer& renderer;
    RectGeometry geometry;
    float alpha = 1;
    float screenHeight = 0;

    Vector2 ToRaster(Vector2 p) const { return {p.x, screenHeight - p.y}; }
    Rect ToRaster(const Rect& r) const { return {r.x, screenHeight - (r.y + r.height), r.width, r.height}; }
    // Screen pixels per design unit (the canvas scale times the rectangles' scales).
    float PixelsPerUnit() const;
};

} // namespace engine::ui
