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
    const auto& nodes = canvas.Layout().Nodes();
    float screenHeight = static_cast<float>(Screen::height());
    std::optional<Rect> clip;
    for (size_t i = 0; i < nodes.size();)
    {
        const UiLayoutNode& node = nodes[i];
        if (node.clip && (node.clip->width <= 0 || node.clip->height <= 0))
        {
            i = node.end; // everything below is clipped away
            continue;
        }
        ++i;
        Graphic* graphic = node.parts.graphic;
        if (!graphic)
            continue;
        std::optional<Rect> wanted;
        if (node.clip)
            wanted = Rect{node.clip->x, screenHeight - (node.clip->y + node.clip->height), node.clip->width,
                          node.clip->height};
        if (wanted != clip)
        {
            renderer.SetClip(wanted);
            clip = wanted;
        }
        graphic->Draw(GraphicDraw{renderer, node.geometry, node.effect.alpha, screenHeight});
    }
    if (clip)
        renderer.SetClip(std::nullopt);
}

void CanvasDrawer::DrawAll(IRenderer& renderer)
{
    for (Canvas* canvas : Canvas::ActiveRootCanvases())
        Draw(*canvas, renderer);
}

} // namespace engine::ui
