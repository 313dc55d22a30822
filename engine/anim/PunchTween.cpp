/*
 * Computes a punch as a fading sine swing and adds it to the value captured at startup.
 */
#include "engine/anim/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail
{

float PunchOffset(float t, int vibrato, float elasticity)
{
    if (t <= 0 || t >= 1)
        return 0;
    constexpr float pi = 3.14159265358979f;
    // At least one swing, so the divisions below never meet zero.
    int swings = std::max(vibrato, 0) + 1;
    float phase = t * static_cast<float>(swings);
    int swing = std::min(static_cast<int>(phase), swings - 1);
    float within = phase - static_cast<float>(swing);
    float reach = 1 - static_cast<float>(swing) / static_cast<float>(swings);
    // With vibrato 1 and elasticity 1, t = 0.75 is halfway through swing 1: reach 0.5, side -1,
    // offset -0.5.
    float side = swing % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    return side * reach * std::sin(pi * within);
}

void PunchCore::Render(double position, int loop)
{
    // Without a duration, progress is 1 and the origin itself is set.
    double progress = duration > 0 ? position / duration : 1.0;
    float offset = PunchOffset(EvaluateEase(ease, static_cast<float>(progress)), vibrato, elasticity);
    Vector3 value = origin + punch * offset;
    if (snapping)
        value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    setter(value);
}

} // namespace engine::detail
