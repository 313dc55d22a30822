/*
 * Turns linear progress into eased progress with one closed formula per curve. EvaluateEase
 * settles both ends first and then picks the formula, so the helpers for powers, bounces and
 * blinks are reached only with progress strictly between 0 and 1. Nothing is stored between calls,
 * so the result depends on the arguments alone.
 */
#include "engine/anim/Ease.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr float Pi = 3.14159265358979f;
constexpr float BackOvershoot = 1.70158f;
// Must stay odd: with an even number the wave would be back near 0 just before the end value of 1.
constexpr int FlashHalfWaves = 3;

// Four parabolas of equal steepness, each shifted so that neighbours meet at height 1. The low
// points of the last three are 0.75, 0.9375 and 0.984375, so each rebound is shallower. For t =
// 0.5 the second piece applies and gives 0.765625.
float OutBounce(float t)
{
    constexpr float strength = 7.5625f;
    constexpr float span = 2.75f;
    if (t < 1 / span)
        return strength * t * t;
    if (t < 2 / span)
    {
        t -= 1.5f / span;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / span)
    {
        t -= 2.25f / span;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / span;
    return strength * t * t + 0.984375f;
}

// A triangle wave of an odd number of half waves: 0 -> 1 -> 0 -> 1.
float Blink(float t)
{
    if (t >= 1)
        return 1;
    // The whole part picks the half wave and the rest is the place within it; odd waves run
    // downwards. For t = 0.4 the phase is 1.2, so wave 1 gives 1 - 0.2 = 0.8.
    float phase = t * FlashHalfWaves;
    int wave = static_cast<int>(phase);
    float within = phase - static_cast<float>(wave);
    return wave % 2 == 0 ? within : 1 - within;
}

float InPower(float t, int power)
{
    return std::pow(t, static_cast<float>(power));
}
float OutPower(float t, int power)
{
    return 1 - std::pow(1 - t, static_cast<float>(power));
}
float InOutPower(float t, int power)
{
    // Each half is a scaled power curve and they meet at 0.5. With power 3, t = 0.25 gives 4 *
    // 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(power)) / 2;
}
} // namespace

float EvaluateEase(Ease ease, float t)
{
    // Makes the ends exact. The InExpo formula, for one, would give 2^-10 at 0, not 0.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (ease)
    {
    // Unset is not looked up here; it plays as Linear unless the caller has already replaced it.
    case Ease::Unset:
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
        return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
    case Ease::OutElastic:
        return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * Pi / 3)) + 1;
    case Ease::InOutElastic:
    {
        float wave = std::sin((20 * t - 11.125f) * (2 * Pi / 4.5f));
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * wave) / 2 : std::pow(2.0f, -20 * t + 10) * wave / 2 + 1;
    }
    case Ease::InBack:
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack:
    {
        float u = t - 1;
        return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack:
    {
        constexpr float s = BackOvershoot * 1.525f;
        return t < 0.5f ? (4 * t * t * ((s + 1) * 2 * t - s)) / 2
                        : ((2 * t - 2) * (2 * t - 2) * ((s + 1) * (2 * t - 2) + s) + 2) / 2;
    }
    case Ease::InBounce:
        // The In form is the Out form reversed in time and in value.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
        return Blink(t);
    case Ease::InFlash:
        // Squaring delays the early progress, so the half waves end at t = 0.58, 0.82 and 1 and
        // get shorter.
        return Blink(t * t);
    case Ease::OutFlash:
        return Blink(1 - (1 - t) * (1 - t));
    case Ease::InOutFlash:
        return Blink(InOutPower(t, 2));
    }
    // Reached only by a number that matches no enumerator, which then plays as Linear.
    return t;
}

} // namespace engine
