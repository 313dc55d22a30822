/*
 * Builds a delayed call as a tween sequence made of one interval, with the callback run on
 * completion.
 */
#include "framework/utility/TweenUtils.h"

#include "engine/anim/Tweens.h"

namespace Cretavale::Utility
{

engine::Sequence TweenUtils::RunAfterDelay(std::function<void()> callback, float delay)
{
    auto sequence = engine::Tweens::NewSequence();
    sequence.AppendInterval(delay);
    // Without a callback the sequence still runs its interval, so the caller gets a usable
    // sequence either way.
    if (callback)
        sequence.OnComplete(std::move(callback));
    return sequence;
}

engine::Sequence TweenUtils::RunAfterDelay(std::function<void()> callback, float delay, const engine::Behaviour& owner)
{
    return RunAfterDelay(std::move(callback), delay).SetTarget(&owner);
}

} // namespace Cretavale::Utility
