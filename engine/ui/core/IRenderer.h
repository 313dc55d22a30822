#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/TextAnchor.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui
{

struct Sprite;

struct Vertex
{
    Vector2 position; // raster pixels
    Vector2 uv;       // 0..1 across the sprite's rectangle, origin top-left
};

struct TextRun
{
    std::string text;
    Color color;
};

struct TextDraw
{
    std::vector<TextRun> runs; // colours already include alpha
    Rect rect;                 // raster pixels
    float fontSize = 14;       // raster pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// What the UI draws through. Coordinates are raster pixels: origin top-left, y down (the UI itself works
// y up; the drawing walk converts). Colours are straight (not premultiplied) RGBA.
class IRenderer
{
public:
    virtual ~IRenderer() = default;

    virtual void BeginFrame(int width, int height) {}
    virtual void EndFrame() {}
    // Later draws are clipped to the rectangle (none: no clip).
    virtual void SetClip(const std::optional<Rect>& rect) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // `uv` is the part of the sprite to show (0..1, origin top-left); a sprite without an image file, or one
    // whose file cannot be read, fills with the tint.
    virtual void DrawSprite(const Sprite& sprite, const Rect& rect, const Rect& uv, Color tint) = 0;
    // A list of triangles (three vertices each), with the sprite's image or in plain colour when null.
    virtual void DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite, Color tint) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
};

} // namespace engine::ui
