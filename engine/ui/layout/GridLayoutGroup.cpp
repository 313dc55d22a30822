/*
 * Arranges children in equal cells and reports the size the grid would like. SetLayout and
 * PreferredSize both derive column and row counts from the constraint, sharing FlexibleColumns for
 * the width-driven case. SetLayout then aligns the block of occupied cells as a whole and places
 * each child by its index, sizing it to cellSize.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include "engine/ui/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{
namespace
{
// Division rounded up, for the lines needed to hold all items: 7 children in rows of 3 give (7 + 3
// - 1) / 3 = 3.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
} // namespace

int GridLayoutGroup::FlexibleColumns(float width) const
{
    // A cell step of zero or less can't be divided by, so the grid falls back to one column.
    if (cellSize.x + spacing.x <= 0)
        return 1;
    // n columns have n - 1 gaps, so one spacing is added to the width before dividing. With 320
    // wide, no padding, cells of 100 and spacing 10, 330.001 / 110 gives 3. The 0.001 keeps an
    // exact fit from losing a column to float rounding.
    return std::max(1, static_cast<int>(std::floor((width - padding->horizontal() + spacing.x + 0.001f) /
                                                   (cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize(const Rect& ownRect) const
{
    int count = static_cast<int>(LayoutChildren().size());
    int columns = 1;
    int rows = 1;
    int fixed = std::max(1, constraintCount.get());
    switch (constraint)
    {
    case Constraint::FixedColumnCount:
        columns = fixed;
        rows = CeilDiv(count, fixed);
        break;
    case Constraint::FixedRowCount:
        rows = fixed;
        columns = CeilDiv(count, fixed);
        break;
    case Constraint::Flexible:
        // The width asks for a near-square grid, while the rows follow from the columns that fit
        // the current width. Seven children ask for 3 columns wide, but 4 rows high if only 2
        // columns fit now.
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        rows = CeilDiv(count, FlexibleColumns(ownRect.width));
        break;
    }
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    Vector2 cell = cellSize, gap = spacing;
    // Each cell is counted with a gap after it, then the last gap is taken off; with no columns or
    // rows there is none to remove.
    return {padding->horizontal() + (cell.x + gap.x) * static_cast<float>(columns) - (columns ? gap.x : 0),
            padding->vertical() + (cell.y + gap.y) * static_cast<float>(rows) - (rows ? gap.y : 0)};
}

void GridLayoutGroup::SetLayout(const Rect& ownRect)
{
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    // At least 1, because this count becomes a divisor below.
    int fixed = std::max(1, constraintCount.get());
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount)
    {
        cellCountX = fixed;
        cellCountY = CeilDiv(count, fixed);
    }
    else if (constraint == Constraint::FixedRowCount)
    {
        cellCountY = fixed;
        cellCountX = CeilDiv(count, fixed);
    }
    else
    {
        cellCountX = FlexibleColumns(ownRect.width);
        if (cellSize.y + spacing.y > 0)
            cellCountY =
                std::max(1, static_cast<int>(std::floor((ownRect.height - padding->vertical() + spacing.y + 0.001f) /
                                                        (cellSize.y + spacing.y))));
    }

    // Relies on the order of the Corner values: the remainder picks right, the quotient picks
    // lower. LowerLeft is 2, giving 0 and 1.
    int cornerX = static_cast<int>(startCorner.get()) % 2;
    int cornerY = static_cast<int>(startCorner.get()) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal)
    {
        cellsPerMainAxis = cellCountX;
        // Only occupied cells count for alignment: with room for 5 columns and 3 children, a block
        // of 3 is aligned. cellsPerMainAxis keeps the unclamped count for wrapping.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
    }
    else
    {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{StartOffset(ownRect, 0, required.x), StartOffset(ownRect, 1, required.y)};

    for (int i = 0; i < count; ++i)
    {
        int x, y;
        if (startAxis == Axis::Horizontal)
        {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        }
        else
        {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Starting from the right or bottom mirrors the index within the occupied block, so in 3
        // columns index 0 becomes 2.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

} // namespace engine::ui
