/*
 * Turns a screen size into screen pixels per design unit, using either a fixed factor or a blend
 * of the width and height ratios to a reference resolution.
 */
#include "engine/ui/core/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{
namespace
{
float ScaleWithScreen(float screenWidth, float screenHeight, Vector2 reference, float match)
{
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms gives a geometric mean: ratios 2 and 0.5 with match 0.5 give 1, not
    // 1.25.
    float logWidth = std::log2(screenWidth / reference.x);
    float logHeight = std::log2(screenHeight / reference.y);
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}
} // namespace

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor.get() : 1.0f;
    return ScaleWithScreen(screenWidth, screenHeight, referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::DefaultScaleFactor(float screenWidth, float screenHeight)
{
    return ScaleWithScreen(screenWidth, screenHeight, {1080, 1920}, 0);
}

} // namespace engine::ui
