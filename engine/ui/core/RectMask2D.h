#pragma once

#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// Clips drawing and touches of everything under it (itself included) to its rectangle, as a scroll view's
// viewport does.
class RectMask2D : public UiBehaviour
{
public:
    void CollectParts(UiNodeParts& parts) override
    {
        if (!parts.mask)
            parts.mask = this;
    }
};

} // namespace engine::ui
