#include "engine/anim/Tweens.h"

#include "engine/anim/TweenManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine
{
namespace
{
TweenManager& Manager()
{
    return TweenManager::Of(Engine::Current());
}

PunchTween MakePunch(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity,
                     std::function<Vector3()> getter, std::function<void(Vector3)> setter)
{
    auto core = std::make_shared<detail::PunchCore>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->punch = punch;
    core->vibrato = vibrato;
    core->elasticity = elasticity;
    core->duration = duration > 0 ? duration : 0;
    // The swings already shape the motion.
    core->ease = Ease::Linear;
    detail::StartTween(core);
    return PunchTween(std::move(core)).SetTarget(&transform);
}
} // namespace

namespace detail
{
void StartTween(std::shared_ptr<TweenCore> tween)
{
    Manager().Add(std::move(tween));
}
} // namespace detail

Sequence Tweens::NewSequence()
{
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;
    detail::StartTween(core);
    return Sequence(std::move(core));
}

Sequence Tweens::DelayedCall(float delay, std::function<void()> callback)
{
    auto sequence = NewSequence();
    sequence.AppendInterval(delay);
    if (callback)
        sequence.OnComplete(std::move(callback));
    return sequence;
}

Tweener<Vector3> Tweens::MoveTo(Transform& transform, Vector3 end, float duration)
{
    Transform* t = &transform;
    return To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration).SetTarget(t);
}

Tweener<Vector3> Tweens::LocalMoveTo(Transform& transform, Vector3 end, float duration)
{
    Transform* t = &transform;
    return To([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, duration).SetTarget(t);
}

Tweener<Vector3> Tweens::ScaleTo(Transform& transform, Vector3 end, float duration)
{
    Transform* t = &transform;
    return To([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, duration).SetTarget(t);
}

Tweener<Vector3> Tweens::ScaleTo(Transform& transform, float end, float duration)
{
    return ScaleTo(transform, Vector3{end, end, end}, duration);
}

Tweener<Quaternion> Tweens::RotateTo(Transform& transform, Vector3 eulerDegrees, float duration)
{
    Transform* t = &transform;
    Quaternion end = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    return To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, duration).SetTarget(t);
}

Tweener<Quaternion> Tweens::LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration)
{
    Transform* t = &transform;
    Quaternion end = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    return To([t] { return t->localRotation; }, [t](Quaternion q) { t->localRotation = q; }, end, duration)
        .SetTarget(t);
}

PunchTween Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity,
                                 bool snapping)
{
    Transform* t = &transform;
    return MakePunch(
               transform, punch, duration, vibrato, elasticity, [t] { return t->localPosition; },
               [t](Vector3 v) { t->localPosition = v; })
        .SetSnapping(snapping);
}

PunchTween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    Transform* t = &transform;
    return MakePunch(
        transform, punch, duration, vibrato, elasticity, [t] { return t->localScale; },
        [t](Vector3 v) { t->localScale = v; });
}

int Tweens::Kill(const void* target, bool complete)
{
    return Manager().Kill(target, complete);
}
int Tweens::KillAll(bool complete)
{
    return Manager().KillAll(complete);
}
bool Tweens::IsTweening(const void* target)
{
    return Manager().IsTweening(target);
}
size_t Tweens::ActiveCount()
{
    return Manager().ActiveCount();
}
Ease Tweens::DefaultEase()
{
    return Manager().DefaultEase();
}
void Tweens::SetDefaultEase(Ease ease)
{
    Manager().SetDefaultEase(ease);
}

} // namespace engine
