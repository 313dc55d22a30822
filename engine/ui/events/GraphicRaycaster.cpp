#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/UiLayout.h"

namespace engine::ui
{
namespace
{
bool Hits(const UiNode& node, Vector2 point)
{
    Graphic* graphic = node.parts.graphic;
    if (!graphic || !graphic->raycastTarget() || !node.effect.blocksRaycasts)
        return false;
    if (node.clip && !node.clip->Contains(point))
        return false;
    if (!node.geometry.Contains(point))
        return false;
    return graphic->IsRaycastLocationValid(point);
}

// Topmost first: the stored drawing order backwards (later siblings over earlier ones, children over their
// parent). Each box holds its node's clip, so what a mask hides is never looked at closer.
template <class Found> void Scan(Canvas& canvas, Vector2 point, Found&& found)
{
    const UiLayout& layout = canvas.Layout();
    const auto& nodes = layout.Nodes();
    const auto& hits = layout.Hits();
    for (size_t i = hits.size(); i-- > 0;)
    {
        if (!hits[i].box.Contains(point))
            continue;
        const UiLayoutNode& node = nodes[hits[i].node];
        if (Hits(node, point) && found(RaycastResult{node.object, node.parts.graphic, node.canvas}))
            return;
    }
}
} // namespace

RaycastResult GraphicRaycaster::Raycast(Canvas& canvas, Vector2 screenPoint)
{
    RaycastResult result;
    Scan(canvas, screenPoint,
         [&](const RaycastResult& hit)
         {
             result = hit;
             return true;
         });
    return result;
}

RaycastResult GraphicRaycaster::Raycast(Vector2 screenPoint)
{
    auto canvases = Canvas::ActiveRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (auto hit = Raycast(**it, screenPoint))
            return hit;
    return {};
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPoint)
{
    std::vector<RaycastResult> results;
    auto canvases = Canvas::ActiveRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        Scan(**it, screenPoint,
             [&](const RaycastResult& hit)
             {
                 results.push_back(hit);
                 return false;
             });
    return results;
}

} // namespace engine::ui
