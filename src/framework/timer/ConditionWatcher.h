#pragma once

#include "framework/timer/Wait.h"

namespace QuillGames
{

// Runs an action once, at the first frame end (from the one it started in) at which the condition holds and
// the watcher is not paused. The condition is called at least once per frame while it waits.
class ConditionWatcher final : public Wait
{
public:
    // Starts at once; a missing condition or action is logged and the watcher stays stopped.
    ConditionWatcher(engine::Handle<TimerListener> listener, ConditionCheckCallback condition,
                     std::function<void()> callback);

    bool IsActive() const { return state_->Running(); }
    void Start() override;
    void Stop() override;
    void Kill() override { Stop(); }
    void Pause() override;
    void Resume() override;

private:
    struct State : SharedState
    {
        ConditionCheckCallback conditionCheck;
    };
    SharedState& Shared() const override { return *state_; }
    engine::Routine WaitAndDo() override;
    static engine::Routine Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool usable_ = false;
};

} // namespace QuillGames
