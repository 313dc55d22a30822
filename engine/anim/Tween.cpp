/*
 * Drives a tween's life: delay, start, loops, completion and kill. Advance turns frame steps into
 * an absolute time and passes it to Goto, which runs Startup once, finishes each loop passed on
 * the way and renders the current position. Callbacks may kill the tween at many points, so the
 * killed flag is read again after they run. The Tween handle forwards to this shared core and does
 * nothing when it is empty.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <limits>
#include <string>

namespace engine
{
namespace detail
{
namespace
{
// Summed frame steps drift by a few ulps; an end this close counts as reached.
constexpr double Slack = 1e-9;

// Counts instead of setting a flag, so nested Goto calls balance, and the destructor lowers the
// count on early returns and exceptions too.
struct BusyScope
{
    explicit BusyScope(int& count) : count_(count) { ++count_; }
    ~BusyScope() { --count_; }
    int& count_;
};
} // namespace

// A callback that throws a std::exception is logged and the tween carries on.
void InvokeTweenCallback(const std::function<void()>& callback)
{
    if (!callback)
        return;
    try
    {
        callback();
    }
    catch (const std::exception& error)
    {
        Log::Exception(std::string("Tween callback failed: ") + error.what());
    }
}

Ease DefaultEase()
{
    auto* tweens = TweenManager::Find(Engine::TryCurrent());
    return tweens ? tweens->DefaultEase() : Ease::OutQuad;
}

LifePtr LifeOf(const Behaviour& behaviour)
{
    return behaviour.Life();
}
LifePtr LifeOf(const GameObject& object)
{
    return object.Life();
}
LifePtr LifeOf(const Transform& transform)
{
    return transform.gameObject().Life();
}

double TweenCore::FullDuration() const
{
    // A tween without length reports 0 even when endless, so it can finish.
    if (Endless())
        return duration > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return duration * loops;
}

void TweenCore::Advance(double step)
{
    if (completed || killed)
        return;
    if (delayElapsed < delay)
    {
        delayElapsed += step;
        if (delayElapsed < delay - Slack)
            return;
        // The part of the step beyond the delay goes into the tween: delay 0.5, waited 0.4, step
        // 0.3 leaves 0.2.
        step = delayElapsed - delay;
        delayElapsed = delay;
    }
    else if (started && step <= 0)
    {
        // A zero step changes nothing once started, but before that it still goes through to run
        // Startup.
        return;
    }
    elapsed = std::min(elapsed + step, FullDuration());
    Goto(elapsed);
}

// With loops of 1 s and three of them, time 2.5 from a fresh start renders the ends of loops 0 and
// 1, then position 0.5 of loop 2.
void TweenCore::Goto(double time)
{
    BusyScope scope(busy);
    if (!started)
    {
        started = true;
        Startup();
        InvokeTweenCallback(onStart);
        if (killed)
            return;
    }
    while (true)
    {
        double loopStart = completedLoops * duration;
        // A zero duration counts as the last loop; otherwise an endless tween would never leave
        // this while loop.
        bool last = duration <= 0 || (!Endless() && completedLoops >= loops - 1);
        bool loopDone = time >= loopStart + duration - Slack;
        if (!last && loopDone)
        {
            Render(duration, completedLoops);
            ++completedLoops;
            InvokeTweenCallback(onStepComplete);
            if (killed)
                return;
            BetweenLoops();
            continue;
        }
        double position = loopDone ? duration : std::clamp(time - loopStart, 0.0, duration);
        Render(position, completedLoops);
        InvokeTweenCallback(onUpdate);
        if (killed)
            return;
        if (last && loopDone && !completed)
        {
            // Set before the callbacks, so they already see a completed tween.
            completed = true;
            ++completedLoops;
            InvokeTweenCallback(onStepComplete);
            if (!killed)
                InvokeTweenCallback(onComplete);
        }
        return;
    }
}

// Leaves the tween paused; Restart resumes it afterwards. Because started is kept, Startup and
// onStart do not run a second time.
void TweenCore::Rewind()
{
    if (killed)
        return;
    paused = true;
    delayElapsed = 0;
    elapsed = 0;
    completedLoops = 0;
    completed = false;
    if (started && LinkAlive())
        RenderStart();
}

void TweenCore::Kill(bool complete)
{
    if (killed)
        return;
    // A busy count above zero means the call comes from inside Goto, for example from a callback;
    // the tween is then killed without jumping to its end.
    if (complete && !completed && !Endless() && busy == 0 && LinkAlive())
    {
        delayElapsed = delay;
        elapsed = FullDuration();
        Goto(elapsed);
        if (killed)
            return;
    }
    // Set first, so a Kill made from onKill returns at once and the callback runs only once.
    killed = true;
    OnKilled();
    InvokeTweenCallback(onKill);
}
} // namespace detail

float Tween::Duration(bool includeLoops) const
{
    if (!core_)
        return 0;
    return static_cast<float>(includeLoops ? core_->FullDuration() : core_->duration);
}

float Tween::Elapsed(bool includeLoops) const
{
    if (!core_)
        return 0;
    if (includeLoops)
        return static_cast<float>(core_->elapsed);
    // completedLoops already includes the last loop here. Three loops of 2 s would otherwise give
    // 6 - 3 * 2 = 0.
    if (core_->completed)
        return static_cast<float>(core_->duration);
    return static_cast<float>(core_->elapsed - core_->completedLoops * core_->duration);
}

void Tween::Kill(bool complete)
{
    if (core_)
        core_->Kill(complete);
}

void Tween::Complete()
{
    if (!core_ || core_->killed)
        return;
    // With autoKill, completing also ends the tween's life; without it, the core stays usable for
    // Rewind or Restart.
    if (core_->autoKill)
    {
        core_->Kill(true);
        return;
    }
    if (core_->completed || core_->Endless() || core_->busy > 0 || !core_->LinkAlive())
        return;
    // Marks the delay as spent, matching an elapsed time at the very end.
    core_->delayElapsed = core_->delay;
    core_->elapsed = core_->FullDuration();
    core_->Goto(core_->elapsed);
}

void Tween::Pause()
{
    if (core_)
        core_->paused = true;
}

void Tween::Play()
{
    if (core_)
        core_->paused = false;
}

void Tween::TogglePause()
{
    if (core_)
        core_->paused = !core_->paused;
}

void Tween::Rewind()
{
    // A nested tween follows its sequence's clock.
    if (core_ && !core_->parent)
        core_->Rewind();
}

void Tween::Restart()
{
    if (!core_ || core_->killed || core_->parent)
        return;
    core_->Rewind();
    core_->paused = false;
}

} // namespace engine
