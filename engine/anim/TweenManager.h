#pragma once

#include "engine/anim/Ease.h"
#include "engine/core/FrameStage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class Engine;

namespace detail
{
struct TweenCore;
}

// The running engine's tweens, stepped once a frame after the resumptions and before LateUpdate (engine
// Step), on game time or, when asked, unscaled time. A tween made during a frame starts counting with the
// next frame, as delays do. Main thread only; reach it through Tweens.
class TweenManager : public FrameStage
{
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    // The engine's tweens, made and handed to the engine on first use.
    static TweenManager& Of(Engine& engine);
    // Null when the engine is null or has made no tweens yet.
    static TweenManager* Find(Engine* engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<detail::TweenCore> tween);
    // One frame: game-time tweens advance by `scaledStep`, unscaled ones by `unscaledStep`.
    void Update(double scaledStep, double unscaledStep) override;

    // Kills the tweens with this target; tweens nested in sequences stop and their sequences go on.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Drops every tween without a callback (engine shutdown).
    void Clear() override;

    bool IsTweening(const void* target) const;
    // Tweens and sequences running on their own (not nested, not killed).
    size_t ActiveCount() const;

    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }

private:
    void Compact();
    // Runs `kill` on every tween not nested in a sequence and not yet killed; returns the sum it gives.
    int KillTopLevel(const std::function<int(detail::TweenCore&)>& kill);

    Engine& engine_;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    Ease defaultEase_ = Ease::OutQuad;
    int walking_ = 0;
};

} // namespace engine
