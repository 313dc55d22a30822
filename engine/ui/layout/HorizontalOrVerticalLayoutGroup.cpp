/*
 * Lays children out in a line, handling width and height as two separate passes over the same
 * child list. On the main axis, the one vertical_ selects, the children share the extent one after
 * another; on the cross axis each is fitted and aligned by itself. The preferred size follows the
 * same split: a sum with spacing on the main axis, the largest child on the other.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/core/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine::ui
{
namespace
{
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout(const Rect& ownRect)
{
    auto children = LayoutChildren();
    // Reversed before both passes, so they see the children in the same order.
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    AlongAxis(ownRect, 0, children);
    AlongAxis(ownRect, 1, children);
}

float HorizontalOrVerticalLayoutGroup::PreferredAlongAxis(int axis, const std::vector<RectTransform*>& children,
                                                           Vector2 ownSize) const
{
    // True for axis 1 in a vertical group and for axis 0 in a horizontal one.
    bool mainAxis = (axis == 1) == vertical_;
    float total = axis == 0 ? padding->horizontal() : padding->vertical();
    float sum = 0;
    float largest = 0;
    for (auto* child : children)
    {
        auto sizes = SizesOf(*child, axis, Controls(axis), Expands(axis), ownSize);
        sum += sizes.preferred;
        largest = std::max(largest, sizes.preferred);
    }
    if (mainAxis)
    {
        // The empty check matters because size() is unsigned: 0 - 1 would wrap to a huge number of
        // gaps.
        if (!children.empty())
            sum += spacing * static_cast<float>(children.size() - 1);
        return total + sum;
    }
    return total + largest;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const Rect& ownRect) const
{
    auto children = LayoutChildren();
    Vector2 size{ownRect.width, ownRect.height};
    return {PreferredAlongAxis(0, children, size), PreferredAlongAxis(1, children, size)};
}

// Measures just the requested axis, sparing the work of sizing every child on the other one.
float HorizontalOrVerticalLayoutGroup::PreferredSizeAlong(const Rect& ownRect, int axis) const
{
    return PreferredAlongAxis(axis, LayoutChildren(), {ownRect.width, ownRect.height});
}

void HorizontalOrVerticalLayoutGroup::AlongAxis(const Rect& ownRect, int axis,
                                                const std::vector<RectTransform*>& children) const
{
    float size = Size(ownRect, axis);
    bool control = Controls(axis);
    bool expand = Expands(axis);
    float alignment = AlignmentOnAxis(axis);
    bool mainAxis = (axis == 1) == vertical_;
    float innerSize = size - (axis == 0 ? padding->horizontal() : padding->vertical());

    if (!mainAxis)
    {
        for (auto* child : children)
        {
            auto sizes = SizesOf(*child, axis, control, expand, {ownRect.width, ownRect.height});
            // The child fills the inner extent but stops at its preferred size unless it is
            // flexible. With 200 inside, a minimum of 50 and a preferred size of 120, it gets 120,
            // or 200 when flexible.
            float required = std::clamp(innerSize, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            float start = StartOffset(ownRect, axis, required);
            if (control)
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - Axis(child->sizeDelta, axis)) * alignment);
        }
        return;
    }

    // Both totals start with the padding, so they compare directly with the group's full size.
    float totalMin = axis == 0 ? padding->horizontal() : padding->vertical();
    float totalPreferred = totalMin;
    float totalFlexible = 0;
    // Each child's sizes once: a nested group works its own out from all its children.
    std::vector<ChildSizes> all;
    all.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i)
    {
        const auto& sizes =
            all.emplace_back(SizesOf(*children[i], axis, control, expand, {ownRect.width, ownRect.height}));
        totalMin += sizes.min;
        totalPreferred += sizes.preferred;
        totalFlexible += sizes.flexible;
        if (i > 0)
        {
            totalMin += spacing;
            totalPreferred += spacing;
        }
    }

    float position = axis == 0 ? padding->left : padding->top;
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0)
    {
        // With nobody to take the surplus, the whole run is aligned instead. StartOffset is given
        // the content without padding, as on the cross axis.
        if (totalFlexible == 0)
            position =
                StartOffset(ownRect, axis, totalPreferred - (axis == 0 ? padding->horizontal() : padding->vertical()));
        else
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Below the preferred total, children shrink towards their minimums by one common fraction.
    // Two children of minimum 50 and preferred 100 with spacing 10 total 110 and 210; a size of
    // 160 gives 0.5, so each gets 75. Equal totals leave no range to divide by.
    float minMaxLerp = 0;
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    for (size_t i = 0; i < children.size(); ++i)
    {
        RectTransform* child = children[i];
        const auto& sizes = all[i];
        // Above the preferred total, the surplus is added by flexible weight. At size 300 those
        // same two children, each of weight 1, share 90 and get 145 each.
        float childSize = sizes.min + (sizes.preferred - sizes.min) * minMaxLerp + sizes.flexible * flexibleMultiplier;
        // An uncontrolled child keeps its own size and is aligned inside its slot: 100 in a slot
        // of 145 at alignment 0.5 is moved by 22.5.
        if (control)
            SetChildAlongAxis(*child, axis, position, childSize);
        else
            SetChildAlongAxis(*child, axis, position + (childSize - Axis(child->sizeDelta, axis)) * alignment);
        // Advances by the slot, not the child's own size, which is how force-expand can spread
        // uncontrolled children.
        position += childSize + spacing;
    }
}

} // namespace engine::ui
