#pragma once

#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// Sizes its object to what the layout group on the same object needs (a scroll view's content, typically).
class ContentSizeFitter : public UiBehaviour
{
public:
    enum class FitMode
    {
        Unconstrained,
        PreferredSize
    };

    LayoutValue<FitMode> horizontalFit = FitMode::Unconstrained;
    LayoutValue<FitMode> verticalFit = FitMode::Unconstrained;

    void CollectParts(UiNodeParts& parts) override
    {
        if (!parts.fitter)
            parts.fitter = this;
    }
};

} // namespace engine::ui
