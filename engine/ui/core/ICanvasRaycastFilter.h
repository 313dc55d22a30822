#pragma once

#include "engine/core/Math.h"

namespace engine::ui
{

// A component on a graphic's object, or above it, that refuses touches at some points, for instance a screen
// blocker that leaves a hole over a highlighted button.
class ICanvasRaycastFilter
{
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

} // namespace engine::ui
