#pragma once

#include "engine/core/Math.h"

namespace engine::ui
{

// Where text sits in its rectangle, and where a layout group puts its children.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor as fractions of the rectangle, x from the left and y from the bottom.
constexpr Vector2 AnchorFraction(TextAnchor anchor)
{
    int index = static_cast<int>(anchor);
    float x = static_cast<float>(index % 3) * 0.5f;
    float y = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {x, y};
}

} // namespace engine::ui
