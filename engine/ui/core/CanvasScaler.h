#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/UiBehaviour.h"

namespace engine::ui
{

// How a canvas's design units map to screen pixels. ScaleWithScreenSize blends the width and height ratios
// to the reference resolution (in log space, the device engine's rule): matchWidthOrHeight 0 follows the
// width, 1 the height.
class CanvasScaler : public UiBehaviour
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize
    };

    LayoutValue<ScaleMode> uiScaleMode = ScaleMode::ScaleWithScreenSize;
    LayoutVector2 referenceResolution{Vector2{1080, 1920}};
    LayoutValue<float> matchWidthOrHeight = 0.0f;
    // Used by ConstantPixelSize.
    LayoutValue<float> scaleFactor = 1.0f;

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // The default scaler's rule, for canvases without one.
    static float DefaultScaleFactor(float screenWidth, float screenHeight);

    void CollectParts(UiNodeParts&) override {}
};

} // namespace engine::ui
