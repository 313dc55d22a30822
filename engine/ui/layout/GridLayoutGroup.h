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

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(const Rect& ownRect) override;
    Vector2 PreferredSize(const Rect& ownRect) const override;

private:
    int FlexibleColumns(float width) const;
};

} // namespace engine::ui
