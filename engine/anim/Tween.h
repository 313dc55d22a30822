#pragma once

#include "engine/anim/Ease.h"
#include "engine/async/Life.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{

class Behaviour;
class GameObject;
class Transform;
class TweenManager;

enum class LoopType
{
    Restart, // every loop starts again from the start value
    Yoyo,    // every other loop plays backwards
};

namespace detail
{
// One tween's timing, callbacks and state, shared by its handles and the runner. Main thread only.
struct TweenCore
{
    virtual ~TweenCore() = default;

    double duration = 0;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    double delay = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    const void* target = nullptr;
    LifePtr link; // once this is no longer alive the tween goes, touching nothing and calling nothing
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    TweenManager* manager = nullptr;
    TweenCore* parent = nullptr; // set when nested: it then runs on its sequence's clock
    int64_t createdFrame = -1;
    double delayElapsed = 0;
    double elapsed = 0; // play time after the delay, loops included
    int completedLoops = 0;
    bool started = false; // start values captured, OnStart called
    bool completed = false;
    bool killed = false;
    bool paused = false;
    int busy = 0; // inside its own Goto

    bool LinkAlive() const { return !link || link->alive; }
    bool Endless() const { return loops < 0; }
    // Loops included; infinite when endless.
    double FullDuration() const;

    // Steps by a frame's time: the delay first, then play.
    void Advance(double step);
    // Moves play forward to `time` (after the delay), rendering and calling back on the way.
    void Goto(double time);
    // Back to the values before the first frame, paused.
    void Rewind();
    void Kill(bool complete);

    // Captures the start values when play first reaches the tween.
    virtual void Startup() {}
    // Sets the animated value for `position` (0..duration) of loop `loop`.
    virtual void Render(double position, int loop) = 0;
    // Puts the start values back (rewind, and between the loops of a sequence).
    virtual void RenderStart() { Render(0, 0); }
    virtual void BetweenLoops() {}
    virtual void OnKilled() {}
    // Nested tweens on `what` stop; returns how many.
    virtual int KillNested(const void* what) { return 0; }
    virtual bool Animates(const void* what) const { return what == target; }
};

// Runs a tween callback; an error is logged and the tween goes on.
void InvokeTweenCallback(const std::function<void()>& callback);
// The running engine's default ease (what Ease::Unset stands for).
Ease DefaultEase();
LifePtr LifeOf(const Behaviour& behaviour);
LifePtr LifeOf(const GameObject& object);
LifePtr LifeOf(const Transform& transform);
} // namespace detail

// A handle to a tween or sequence; copies share it. A handle outlives its tween safely: once the tween is
// killed or completed, its operations do nothing.
class Tween
{
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    bool IsValid() const { return core_ != nullptr; }
    // Not killed (completed tweens that are not auto-killed stay active).
    bool IsActive() const { return core_ && !core_->killed; }
    bool IsPlaying() const { return IsActive() && !core_->paused && !core_->completed; }
    bool IsComplete() const { return core_ && core_->completed; }
    float Duration(bool includeLoops = true) const;
    // Play time so far, without the delay.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
    const void* Target() const { return core_ ? core_->target : nullptr; }

    // Stops it; with `complete`, it first jumps to its end (callbacks included).
    void Kill(bool complete = false);
    // Jumps to the end; auto-killed tweens then go.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start values, paused.
    void Rewind();
    void Restart();

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// The settings every tween and sequence takes, chained: tween.SetDelay(1).OnComplete(f).
template <class Self> class TweenSettings : public Tween
{
public:
    using Tween::Tween;

    Self& SetDelay(float seconds)
    {
        if (core_ && !core_->started)
            core_->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // loops -1 repeats for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart)
    {
        if (core_)
        {
            core_->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
            core_->loopType = type;
        }
        return self();
    }
    // Runs on unscaled (real frame) time instead of game time: time scale 0 does not hold it.
    Self& SetUnscaled(bool unscaled = true)
    {
        if (core_)
            core_->unscaled = unscaled;
        return self();
    }
    // False keeps a completed tween for Rewind/Restart until it is killed.
    Self& SetAutoKill(bool autoKill)
    {
        if (core_)
            core_->autoKill = autoKill;
        return self();
    }
    // The id Tweens::Kill(target) finds it by. Objects and components also bind the tween to their life.
    Self& SetTarget(const void* target) { return SetTargetAndLink(target, nullptr); }
    Self& SetTarget(std::nullptr_t) { return SetTargetAndLink(nullptr, nullptr); }
    Self& SetTarget(const Behaviour* target)
    {
        return SetTargetAndLink(target, target ? detail::LifeOf(*target) : nullptr);
    }
    Self& SetTarget(const GameObject* target)
    {
        return SetTargetAndLink(target, target ? detail::LifeOf(*target) : nullptr);
    }
    Self& SetTarget(const Transform* target)
    {
        return SetTargetAndLink(target, target ? detail::LifeOf(*target) : nullptr);
    }
    // Goes silently when the object is destroyed.
    Self& SetLink(LifePtr life)
    {
        if (core_)
            core_->link = std::move(life);
        return self();
    }
    Self& SetLink(const GameObject& object) { return SetLink(detail::LifeOf(object)); }

    Self& OnStart(std::function<void()> callback) { return Set(&detail::TweenCore::onStart, std::move(callback)); }
    // After every frame's step.
    Self& OnUpdate(std::function<void()> callback) { return Set(&detail::TweenCore::onUpdate, std::move(callback)); }
    // After every loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback)
    {
        return Set(&detail::TweenCore::onStepComplete, std::move(callback));
    }
    Self& OnComplete(std::function<void()> callback)
    {
        return Set(&detail::TweenCore::onComplete, std::move(callback));
    }
    // When it is killed, also by completing with auto-kill; not when its linked object went.
    Self& OnKill(std::function<void()> callback) { return Set(&detail::TweenCore::onKill, std::move(callback)); }

protected:
    Self& self() { return static_cast<Self&>(*this); }

private:
    Self& SetTargetAndLink(const void* target, LifePtr life)
    {
        if (core_)
        {
            core_->target = target;
            if (life)
                core_->link = std::move(life);
        }
        return self();
    }
    Self& Set(std::function<void()> detail::TweenCore::*slot, std::function<void()> callback)
    {
        if (core_)
            (*core_).*slot = std::move(callback);
        return self();
    }
};

// Settings of tweens that ease a value (sequences run on linear time).
template <class Self> class EasedTweenSettings : public TweenSettings<Self>
{
public:
    using TweenSettings<Self>::TweenSettings;

    Self& SetEase(Ease ease)
    {
        if (this->core_)
            this->core_->ease = ease == Ease::Unset ? detail::DefaultEase() : ease;
        return this->self();
    }
};

} // namespace engine
