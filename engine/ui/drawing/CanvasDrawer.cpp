#include "engine/ui/drawing/CanvasDrawer.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/IRenderer.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/core/UiWalk.h"

namespace engine::ui
{
namespace
{
struct DrawVisitor
{
    IRenderer& renderer;
    float screenHeight;
    std::optional<Rect> clip;

    bool Enter(const UiNode& node)
    {
        if (node.clip && (node.clip->width <= 0 || node.clip->height <= 0))
            return false; // everything below is clipped away
        Graphic* graphic = node.parts.graphic;
        if (!graphic)
            return true;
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
        return true;
    }
    bool Leave(const UiNode&) { return false; }
};
} // namespace

void CanvasDrawer::Draw(Canvas& canvas, IRenderer& renderer)
{
    DrawVisitor visitor{renderer, static_cast<float>(Screen::height()), std::nullopt};
    WalkCanvas(canvas, visitor);
    if (visitor.clip)
        renderer.SetClip(std::nullopt);
}

void CanvasDrawer::DrawAll(IRenderer& renderer)
{
    for (Canvas* canvas : Canvas::ActiveRootCanvases())
        Draw(*canvas, renderer);
}

} // namespace engine::ui
