#pragma once

namespace engine
{

// Easing curves over a tween's progress. The numbering is stable (content stores eases as numbers:
// 11 is InQuart). Unset takes the tweening default (Tweens::SetDefaultEase, OutQuad unless changed).
enum class Ease
{
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Blinks: up, down and up again to the end value; In gathers the blinks at the end, Out at the start.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The eased progress for t in [0, 1]: 0 at 0 and 1 at 1; Back and Elastic go beyond [0, 1] in between.
float EvaluateEase(Ease ease, float t);

} // namespace engine
