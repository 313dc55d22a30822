#pragma once

#include "engine/ui/core/IRenderer.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui
{

// A renderer that keeps a list of what was drawn, for headless tests and tools.
class RecordingRenderer : public IRenderer
{
public:
    enum class Kind
    {
        Rect,
        Sprite,
        Triangles,
        Text
    };
    struct Command
    {
        Kind kind;
        Rect rect;                // raster pixels (the bounds, for triangles)
        Color color;              // tint, or the first run's colour for text
        std::string sprite;       // sprite name
        std::string text;         // all runs
        Rect uv;
        size_t vertices = 0;
        std::optional<Rect> clip; // in force when drawn
        float fontSize = 0;
    };

    void SetClip(const std::optional<Rect>& rect) override { clip_ = rect; }
    void FillRect(const Rect& rect, Color color) override;
    void DrawSprite(const Sprite& sprite, const Rect& rect, const Rect& uv, Color tint) override;
    void DrawTriangles(const std::vector<Vertex>& vertices, const Sprite* sprite, Color tint) override;
    void DrawText(const TextDraw& text) override;

    const std::vector<Command>& Commands() const { return commands_; }
    void Clear() { commands_.clear(); }

private:
    std::vector<Command> commands_;
    std::optional<Rect> clip_;
};

} // namespace engine::ui
