#pragma once

#include "engine/ui/core/LayoutGroup.h"

namespace engine::ui
{

// Children in a row or a column with `spacing` between them. childControlWidth/Height size the children
// (to their preferred size, or with force-expand to share the space); without control a child keeps its size
// and force-expand only spreads the children out.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    LayoutValue<float> spacing = 0.0f;
    LayoutValue<bool> childForceExpandWidth = false;
    LayoutValue<bool> childForceExpandHeight = false;
    LayoutValue<bool> childControlWidth = false;
    LayoutValue<bool> childControlHeight = false;
    LayoutValue<bool> reverseArrangement = false;

    void SetLayout(const Rect& ownRect) override;
    Vector2 PreferredSize(const Rect& ownRect) const override;
    float PreferredSizeAlong(const Rect& ownRect, int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void AlongAxis(const Rect& ownRect, int axis, const std::vector<RectTransform*>& children) const;
    float PreferredAlongAxis(int axis, const std::vector<RectTransform*>& children, Vector2 ownSize) const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    bool vertical_;
};

} // namespace engine::ui
