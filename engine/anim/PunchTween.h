#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace engine
{

namespace detail
{
// How far along the punch vector a punch is at eased progress t: it swings out to the full punch, back past
// the start by `elasticity` of the swing (0: only back to the start), `vibrato` more times with a shrinking
// reach, and ends where it began.
float PunchOffset(float t, int vibrato, float elasticity);

struct PunchCore final : TweenCore
{
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Vector3 punch;
    int vibrato = 10;
    float elasticity = 1;
    bool snapping = false;
    Vector3 origin;

    void Startup() override { origin = getter(); }
    void Render(double position, int loop) override;
};
} // namespace detail

// A shake that kicks a vector value along a direction and settles back where it started
// (Tweens::PunchPosition, Tweens::PunchScale).
class PunchTween : public EasedTweenSettings<PunchTween>
{
public:
    PunchTween() = default;
    explicit PunchTween(std::shared_ptr<detail::PunchCore> core) : EasedTweenSettings<PunchTween>(std::move(core)) {}

    PunchTween& SetSnapping(bool snapping = true)
    {
        if (core_)
            static_cast<detail::PunchCore&>(*core_).snapping = snapping;
        return *this;
    }
};

} // namespace engine
