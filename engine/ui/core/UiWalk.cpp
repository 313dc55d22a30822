/*
 * Settles one object during the tree walk, before the visitor and the object's children see it.
 * Geometry comes first, because the size fitter, the mask and the layout group all read it. Effect
 * and clip arrive as copies of the parent's and are narrowed here, then handed on to the children.
 */
#include "engine/ui/core/UiWalk.h"

#include "engine/ui/core/ContentSizeFitter.h"
#include "engine/ui/core/LayoutGroup.h"
#include "engine/ui/core/RectTransform.h"

namespace engine::ui::detail
{

void PrepareNode(UiNode& node, const UiNode* parent, bool isRoot)
{
    auto& parts = node.parts;
    if (isRoot)
    {
        node.geometry = node.canvas->RootGeometry();
        if (parts.rect)
        {
            // The device engine drives a root canvas's rectangle; keep it readable.
            parts.rect->anchorMin = {0, 0};
            parts.rect->anchorMax = {0, 0};
            parts.rect->pivot = {0.5f, 0.5f};
            parts.rect->sizeDelta = {node.geometry.local.width, node.geometry.local.height};
            // With both anchors at 0 and a centred pivot, half the size puts the lower-left corner
            // at 0,0: a 1080x1920 canvas gets 540,960.
            parts.rect->anchoredPosition = {node.geometry.local.width / 2, node.geometry.local.height / 2};
        }
    }
    else if (parts.rect)
    {
        node.geometry = parts.rect->Place(parent->geometry);
        if (parts.fitter && parts.layout)
        {
            Vector2 preferred = parts.layout->PreferredSize(node.geometry.local);
            bool fitted = false;
            if (parts.fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
            {
                float parentWidth = parent->geometry.local.width;
                // sizeDelta is the size beyond the anchors' span, so that span is taken off:
                // preferred 300 in a parent 400 wide with anchors 0 to 0.5 gives 300 - 200 = 100.
                parts.rect->sizeDelta.x = preferred.x - parentWidth * (parts.rect->anchorMax.x - parts.rect->anchorMin.x);
                fitted = true;
            }
            if (parts.fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
            {
                float parentHeight = parent->geometry.local.height;
                parts.rect->sizeDelta.y =
                    preferred.y - parentHeight * (parts.rect->anchorMax.y - parts.rect->anchorMin.y);
                fitted = true;
            }
            // The geometry above was placed with the old sizeDelta; the mask and the group below
            // need the fitted one.
            if (fitted)
                node.geometry = parts.rect->Place(parent->geometry);
        }
    }
    else
    {
        node.geometry = parent->geometry;
    }
    if (parts.group)
        node.effect = parts.group->Apply(node.effect);
    if (parts.mask)
    {
        Rect bounds = node.geometry.ScreenRect();
        node.clip = node.clip ? Intersect(*node.clip, bounds) : bounds;
    }
    if (parts.layout)
        parts.layout->SetLayout(node.geometry.local);
}

} // namespace engine::ui::detail
