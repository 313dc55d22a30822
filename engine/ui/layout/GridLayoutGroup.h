#pragma once

#include "engine/ui/core/LayoutGroup.h"

namespace engine::ui
{

// Children in cells of cellSize, filled along startAxis from startCorner. The column count is fixed
// (FixedColumnCount), follows from a fixed row count (FixedRowCount), or is as many as fit the width.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight
    };
    enum class Axis
    {
        Horizontal,
        Vertical
    };
    enum class Constraint
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount
    };

    LayoutVector2 cellSize{Vector2{100, 100}};
    LayoutVector2 spacing{};
    LayoutValue<Corner> startCorner = Corner::UpperLeft;
    LayoutValue<Axis> startAxis = Axis::Horizontal;
    LayoutValue<Constraint> constraint = Constraint::Flexible;
    LayoutValue<int> constraintCount = 2;

    void SetLayout(const Rect& ownRect) override;
    Vector2 PreferredSize(const Rect& ownRect) const override;

private:
    int FlexibleColumns(float width) const;
};

} // namespace engine::ui
