#pragma once

#include "engine/anim/PunchTween.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine
{

class Transform;

namespace detail
{
// Hands a new tween to the running engine's tweens (throws when no engine runs).
void StartTween(std::shared_ptr<TweenCore> tween);
} // namespace detail

// The tweening library's entry points. Tweens run on the running engine's frames (TweenManager), on game time
// unless SetUnscaled; the default ease is OutQuad. The transform shortcuts target the transform, so
// Kill(&transform) stops them, and they go silently when its object is destroyed; for any other value use
// To(...).SetTarget(owner) with the component or object that owns it.
class Tweens
{
public:
    template <class Get> using ValueOf = std::decay_t<std::invoke_result_t<Get&>>;

    // A value from where `getter` reads it at the tween's start to `end`, written through `setter`.
    template <class Get, class Set>
    static Tweener<ValueOf<Get>> To(Get getter, Set setter, std::type_identity_t<ValueOf<Get>> end, float duration)
    {
        using T = ValueOf<Get>;
        auto core = std::make_shared<detail::TweenerCore<T>>();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endInput = end;
        core->duration = duration > 0 ? duration : 0;
        core->ease = detail::DefaultEase();
        detail::StartTween(core);
        return Tweener<T>(std::move(core));
    }

    static Sequence NewSequence();
    // `callback` after `delay` seconds (one interval of a sequence).
    static Sequence DelayedCall(float delay, std::function<void()> callback);

    static Tweener<Vector3> MoveTo(Transform& transform, Vector3 end, float duration);
    static Tweener<Vector3> LocalMoveTo(Transform& transform, Vector3 end, float duration);
    static Tweener<Vector3> ScaleTo(Transform& transform, Vector3 end, float duration);
    static Tweener<Vector3> ScaleTo(Transform& transform, float end, float duration);
    // To a rotation given in Euler degrees, the shorter way.
    static Tweener<Quaternion> RotateTo(Transform& transform, Vector3 eulerDegrees, float duration);
    static Tweener<Quaternion> LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration);
    // Kicks the local position along `punch` and settles back: `vibrato` further swings, each reaching
    // `elasticity` of its size past the start on the way back (linear time unless eased).
    static PunchTween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                    float elasticity = 1, bool snapping = false);
    static PunchTween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1);

    // Kills every tween with this target (nested ones stop inside their sequences); returns how many.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static size_t ActiveCount();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

} // namespace engine
