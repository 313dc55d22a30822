/*
 * Holds the arithmetic that layout groups share: which children take part, how large each one
 * wants to be, where the block of children starts and how a child is pinned in place. Sizes flow
 * upwards, since SizesOf asks a nested group for its preferred size, while positions are written
 * downwards into each child's RectTransform. Everything works on one axis at a time, 0 for x and 1
 * for y.
 */
#include "engine/ui/core/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/LayoutElement.h"
#include "engine/ui/core/RectTransform.h"

#include <algorithm>

namespace engine::ui
{
namespace
{
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

void LayoutGroup::CollectParts(UiNodeParts& parts)
{
    if (!parts.layout)
        parts.layout = this;
}

void LayoutGroup::ForceRebuild()
{
    // The nearest enabled canvas does the work, because this group's rectangle can itself depend
    // on groups and fitters above it.
    for (const GameObject* at = &gameObject(); at; at = at->parent())
    {
        if (auto* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled())
        {
            canvas->ForceUpdateCanvas();
            return;
        }
    }
    // Not under a canvas: lay out this group alone.
    if (auto* rect = GetComponent<RectTransform>())
        SetLayout(rect->rect());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> children;
    const GameObject& self = gameObject();
    size_t count = self.childCount();
    children.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        GameObject* child = self.GetChild(i);
        if (!child->activeSelf() || child->IsDestroyed())
            continue;
        UiNodeParts parts = PartsOf(*child);
        if (!parts.rect || (parts.element && parts.element->ignoreLayout))
            continue;
        auto* rect = parts.rect;
        children.push_back(rect);
    }
    return children;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    // Relies on TextAnchor running row by row from the upper left, three to a row: index 5 gives 1
    // on x (5 % 3 is 2) and 0.5 on y (5 / 3 is 1).
    int index = static_cast<int>(childAlignment.get());
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(const Rect& ownRect, int axis, float requiredWithoutPadding) const
{
    float required = requiredWithoutPadding + (axis == 0 ? padding->horizontal() : padding->vertical());
    float available = axis == 0 ? ownRect.width : ownRect.height;
    // Width 300 with padding 10 on both sides and 200 required leaves 80, so centred children
    // start at 10 + 40 = 50. The surplus goes negative when the children don't fit, and centred
    // content then overflows both ends equally.
    float surplus = available - required;
    return (axis == 0 ? padding->left : padding->top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float inset, float size)
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, inset,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float inset)
{
    // Pinning brings the two anchors together, after which sizeDelta is the child's whole size on
    // that axis.
    SetChildAlongAxis(child, axis, inset, Axis(child.sizeDelta, axis));
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(const RectTransform& child, int axis, bool controlSize,
                                             bool forceExpand, Vector2 parentSize)
{
    ChildSizes sizes;
    float current = Axis(child.sizeDelta, axis);
    if (!controlSize)
    {
        sizes.min = current;
        sizes.preferred = current;
    }
    else
    {
        sizes.preferred = current;
        UiNodeParts parts = PartsOf(child.gameObject());
        if (auto* nested = parts.layout)
        {
            // The nested group's present rectangle: the anchors' share of the parent plus
            // sizeDelta. Anchors 0 and 1 in a parent 300 wide with sizeDelta -20 give 280.
            Vector2 size = RectTransform::Mul(parentSize, child.anchorMax - child.anchorMin) + child.sizeDelta;
            sizes.preferred =
                nested->PreferredSizeAlong({-child.pivot.x * size.x, -child.pivot.y * size.y, size.x, size.y}, axis);
        }
        // Read after the nested group so that sizes set here override its measurement; negative
        // ones leave the earlier values standing.
        if (auto* element = parts.element)
        {
            float min = axis == 0 ? element->minWidth : element->minHeight;
            float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
            float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
            if (min >= 0)
                sizes.min = min;
            if (preferred >= 0)
                sizes.preferred = preferred;
            if (flexible >= 0)
                sizes.flexible = flexible;
        }
        // The minimum wins over a smaller preferred size, so callers can count on preferred >=
        // min.
        sizes.preferred = std::max(sizes.preferred, sizes.min);
    }
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

} // namespace engine::ui
