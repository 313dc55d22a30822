/*
 * Appends one Command per draw call, in call order, each stamped with the clip rectangle in force
 * at that moment, so a later SetClip leaves earlier entries unchanged. Sprites are recorded by
 * name, not by pointer, so the list can outlive them.
 */
#include "engine/ui/drawing/RecordingRenderer.h"

#include "engine/ui/drawing/Sprite.h"

#include <algorithm>

namespace engine::ui
{

void RecordingRenderer::FillRect(const Rect& rect, Color color)
{
    commands_.push_back({Kind::Rect, rect, color, {}, {}, {}, 0, clip_, 0});
}

void RecordingRenderer::DrawSprite(const Sprite& sprite, const Rect& rect, const Rect& uv, Color tint)
{
    commands_.push_back({Kind::Sprite, rect, tint, sprite.name, {}, uv, 0, clip_, 0});
}

void RecordingRenderer::DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite, Color tint)
{
    // Corners at (2, 3), (10, 3) and (2, 9) record as x 2, y 3, width 8, height 6. An empty list
    // still adds a command, with a default rectangle and 0 vertices.
    Rect bounds;
    if (!vertices.empty())
    {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (auto& v : vertices)
        {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    commands_.push_back(
        {Kind::Triangles, bounds, tint, sprite ? sprite->name : std::string(), {}, {}, vertices.size(), clip_, 0});
}

void RecordingRenderer::DrawText(const TextDraw& text)
{
    std::string all;
    for (auto& run : text.runs)
        all += run.text;
    Color color = text.runs.empty() ? Color::Clear() : text.runs.front().color;
    commands_.push_back({Kind::Text, text.rect, color, {}, all, {}, 0, clip_, text.fontSize});
}

} // namespace engine::ui
