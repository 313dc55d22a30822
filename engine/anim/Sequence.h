#pragma once

#include "engine/anim/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{

namespace detail
{
struct SequenceItem
{
    double start = 0;
    std::shared_ptr<TweenCore> tween; // or a callback
    std::function<void()> callback;
    bool fired = false;
};

struct SequenceCore final : TweenCore
{
    std::vector<SequenceItem> items; // by start time; equal starts keep the order they were added in
    double lastTweenStart = 0;

    void Add(SequenceItem item);
    // Steps through every start and end on the way, so a long frame keeps the timeline's order.
    void Render(double position, int loop) override;
    void RenderStart() override { RewindItems(); }
    void BetweenLoops() override { RewindItems(); }
    void OnKilled() override;
    int KillNested(const void* what) override;
    bool Animates(const void* what) const override;

private:
    void RenderAt(double position);
    void RewindItems();

    double rendered_ = 0;
    std::vector<double> boundaries_;
};
} // namespace detail

// A timeline of tweens, intervals and callbacks, played as one tween (Tweens::NewSequence). Nested tweens
// run on the sequence's clock and capture their start values when the timeline reaches them. A sequence is
// built before its first frame; changes after it started are refused with an error log.
class Sequence : public TweenSettings<Sequence>
{
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenSettings<Sequence>(std::move(core)) {}

    // Sequences loop by restarting only.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Alongside the tween added last (at its start).
    Sequence& Join(const Tween& tween);
    // At a time from the timeline's start; the timeline grows when it ends later.
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float interval);
    // Moves everything later by `interval`.
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    detail::SequenceCore* Editable(const char* operation) const;
    Sequence& Place(double start, const Tween& tween, const char* operation);
};

} // namespace engine
