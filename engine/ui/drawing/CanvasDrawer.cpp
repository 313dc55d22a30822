/*
 * Replays a canvas's stored layout into a renderer, turning clips from y-up to y-down and telling
 * the renderer about a clip only when it differs from the previous item's.
 */
#include "engine/ui/drawing/CanvasDrawer.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/IRenderer.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/core/UiLayout.h"

namespace engine::ui
{
void CanvasDrawer::Draw(Canvas& canvas, IRenderer& renderer)
{
    // The stored layout, parents before children: nothing is laid out again unless something changed.
    const UiLayout& layout = canvas.Layout();
    const auto& clips = layout.Clips();
    float screenHeight = static_cast<float>(Screen::height());
    std::optional<Rect> clip;
    for (const UiDrawItem& item : layout.Draws())
    {
        std::optional<Rect> wanted;
        if (item.clip >= 0)
        {
            const Rect& c = clips[static_cast<size_t>(item.clip)];
            // The rectangle's top edge becomes its y: on a screen 1920 high, a clip at y 100 with
            // height 200 moves to 1920 - 300 = 1620.
            wanted = Rect{c.x, screenHeight - (c.y + c.height), c.width, c.height};
        }
        // An item without a clip leaves `wanted` empty, which also ends the clip of the item
        // before it.
        if (wanted != clip)
        {
            renderer.SetClip(wanted);
            clip = wanted;
        }
        item.graphic->Draw(GraphicDraw{renderer, item.geometry, item.alpha, screenHeight});
    }
    // Draw assumes it starts with no clip set, so the last one must not leak into the next canvas.
    if (clip)
        renderer.SetClip(std::nullopt);
}

void CanvasDrawer::DrawAll(IRenderer& renderer)
{
    for (Canvas* canvas : Canvas::ActiveRootCanvases())
        Draw(*canvas, renderer);
}

} // namespace engine::ui
