#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/RectOffset.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/core/UiBehaviour.h"

#include <vector>

namespace engine::ui
{

class RectTransform;

// Places the active children of its object (those with a RectTransform and not ignoring layout), anchored
// to its upper-left corner. Layout happens when the canvas updates (every frame, and before each hit-test or
// drawing) and at ForceRebuild.
class LayoutGroup : public UiBehaviour
{
public:
    LayoutValue<RectOffset> padding;
    LayoutValue<TextAnchor> childAlignment = TextAnchor::UpperLeft;

    // Lays out the whole canvas this group is in, now.
    void ForceRebuild();

    // Places the children inside `ownRect` (this object's rectangle in its own space).
    virtual void SetLayout(const Rect& ownRect) = 0;
    // The size the children need, padding included; `ownRect` is the current rectangle (a flexible grid needs
    // its width).
    virtual Vector2 PreferredSize(const Rect& ownRect) const = 0;
    // The same along one axis (0 width, 1 height); groups that can work one axis out alone do it cheaper.
    virtual float PreferredSizeAlong(const Rect& ownRect, int axis) const
    {
        Vector2 size = PreferredSize(ownRect);
        return axis == 0 ? size.x : size.y;
    }

    std::vector<RectTransform*> LayoutChildren() const;

    void CollectParts(UiNodeParts& parts) override;

protected:
    // The alignment's fraction on an axis: x from the left, y from the top.
    float AlignmentOnAxis(int axis) const;
    float StartOffset(const Rect& ownRect, int axis, float requiredWithoutPadding) const;
    // Anchors the child to the left (axis 0) or top (axis 1) edge at `inset`, with a size when given.
    static void SetChildAlongAxis(RectTransform& child, int axis, float inset, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float inset);

    struct ChildSizes
    {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };
    // `parentSize` is this group's size, for a nested group's own rectangle.
    static ChildSizes SizesOf(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                              Vector2 parentSize);
};

} // namespace engine::ui
