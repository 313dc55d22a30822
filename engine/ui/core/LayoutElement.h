#pragma once

#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// Sizes a child asks of the layout group above it; a negative value means "not set". Without one (or unset),
// a child's preferred size is its current size, and its minimum is 0.
class LayoutElement : public UiBehaviour
{
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    void CollectParts(UiNodeParts& parts) override
    {
        if (!parts.element)
            parts.element = this;
    }
};

} // namespace engine::ui
