#pragma once

#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// Sizes a child asks of the layout group above it; a negative value means "not set". Without one (or unset),
// a child's preferred size is its current size, and its minimum is 0.
class LayoutElement : public UiBehaviour
{
public:
    LayoutValue<bool> ignoreLayout = false;
    LayoutValue<float> minWidth = -1.0f;
    LayoutValue<float> minHeight = -1.0f;
    LayoutValue<float> preferredWidth = -1.0f;
    LayoutValue<float> preferredHeight = -1.0f;
    LayoutValue<float> flexibleWidth = -1.0f;
    LayoutValue<float> flexibleHeight = -1.0f;

    void CollectParts(UiNodeParts& parts) override
    {
        if (!parts.element)
            parts.element = this;
    }
};

} // namespace engine::ui
