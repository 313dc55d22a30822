#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/UiWalk.h"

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

struct FirstHit
{
    Vector2 point;
    RaycastResult result;

    bool Enter(const UiNode& node)
    {
        // Nothing under a mask can be hit outside it.
        return !(node.parts.mask && node.clip && !node.clip->Contains(point));
    }
    bool Leave(const UiNode& node)
    {
        if (!Hits(node, point))
            return false;
        result = {node.object, node.parts.graphic, node.canvas};
        return true;
    }
};

struct AllHits
{
    Vector2 point;
    std::vector<RaycastResult>* results;

    bool Enter(const UiNode& node) { return !(node.parts.mask && node.clip && !node.clip->Contains(point)); }
    bool Leave(const UiNode& node)
    {
        if (Hits(node, point))
            results->push_back({node.object, node.parts.graphic, node.canvas});
        return false;
    }
};
} // namespace

RaycastResult GraphicRaycaster::Raycast(Canvas& canvas, Vector2 screenPoint)
{
    FirstHit visitor{screenPoint, {}};
    WalkCanvas(canvas, visitor, true);
    return visitor.result;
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
    {
        AllHits visitor{screenPoint, &results};
        WalkCanvas(**it, visitor, true);
    }
    return results;
}

} // namespace engine::ui
