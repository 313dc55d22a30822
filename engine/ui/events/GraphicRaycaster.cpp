#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/UiLayout.h"

namespace engine::ui
{
namespace
{
// The closer look, once the box holds the point: inside the graphic's own (maybe rotated) rectangle and its clip,
// a raycast target, and no raycast filter on it or above refuses the point.
bool Hits(const UiLayout& layout, const UiDrawItem& item, Vector2 point)
{
    if (!item.graphic->raycastTarget())
        return false;
    if (item.clip >= 0 && !layout.Clips()[static_cast<size_t>(item.clip)].Contains(point))
        return false;
    if (!item.geometry.Contains(point))
        return false;
    return item.graphic->IsRaycastLocationValid(point);
}

// Topmost first: the stored drawing order backwards (later siblings over earlier ones, children over their
// parent). Each box holds its graphic's clip, so what a mask hides is never looked at closer.
template <class Found> void Scan(Canvas& canvas, Vector2 point, Found&& found)
{
    const UiLayout& layout = canvas.Layout();
    const auto& draws = layout.Draws();
    const auto& hits = layout.Hits();
    for (size_t i = hits.size(); i-- > 0;)
    {
        if (!hits[i].box.Contains(point))
            continue;
        const UiDrawItem& item = draws[hits[i].draw];
        if (Hits(layout, item, point) && found(RaycastResult{hits[i].object, item.graphic, layout.RootCanvas()}))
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
