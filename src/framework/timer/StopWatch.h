#pragma once

#include "framework/timer/ITimer.h"
#include "framework/timer/Wait.h"

namespace QuillGames
{

// Runs an action every `time` seconds of game time, `repetitions` times (-1: until stopped). The schedule is
// anchored to the start: repetition k falls due at start + k x period + paused time, and firings missed by a
// long frame run back to back at that frame's end. Copies share one stop-watch.
class StopWatch final : public Wait, public ITimer
{
public:
    // Not paused; starts at once.
    StopWatch(engine::Handle<TimerListener> listener, float time, std::function<void()> callback, int32_t repetitions);
    // On Timer's listener, paused, endless, not started (CreateTimer).
    StopWatch(float time, std::function<void()> callback);

    bool IsActive() const override { return state_->Running(); }
    void Start() override;
    // Only while running: the count starts over from now. Paused stays as it is.
    void Reset() override;
    void Stop() override;
    void Kill() override { Stop(); }
    void Pause() override;
    void Resume() override;

    int32_t CurrentRepetition() const { return state_->currentRepetition; }
    int32_t RepetitionsCount() const { return state_->repetitions; }
    bool InfiniteRepetitions() const { return state_->repetitions == -1; }
    float RemainingTime() const { return state_->remainingTime; }
    float PausedTime() const { return state_->pausedTime; }
    float Progression() const { return (state_->totalTime - state_->remainingTime) / state_->totalTime; }

private:
    struct State : SharedState
    {
        float startTime = 0;
        float totalTime = 0;
        int32_t currentRepetition = 0;
        int32_t repetitions = -1;
        float remainingTime = 0;
        float pausedTime = 0;
        void ResetCount();
        void Recompute();
    };
    SharedState& Shared() const override { return *state_; }
    engine::Routine WaitAndDo() override;
    static engine::Routine Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace QuillGames
