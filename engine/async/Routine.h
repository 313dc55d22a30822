#pragma once

#include "engine/async/Promise.h"

#include <coroutine>
#include <memory>

namespace engine
{

namespace detail
{
struct RoutineState
{
    LifePtr life = std::make_shared<Life>();
    bool finished = false;
};
} // namespace detail

// A frame routine: runs at once up to its first wait, then on the frame's schedule. Started through a
// behaviour, it ends with that behaviour (destroyed or deactivated) or when stopped; an error ends it with a
// log line. Await the same waits as tasks: NextFrame, EndOfFrame, Delay, RealDelay, WaitUntil, tasks.
class Routine
{
public:
    struct promise_type final : detail::PromiseBase
    {
        promise_type()
        {
            handle = std::coroutine_handle<promise_type>::from_promise(*this);
            life = state->life;
        }
        ~promise_type() override { state->finished = true; }

        Routine get_return_object() { return Routine(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        void Abandon() override { handle.destroy(); }

        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    };

    Routine() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsRunning() const { return state_ && !state_->finished && state_->life->alive; }
    // Ends the routine at its current wait; it does not run again.
    void Stop() const
    {
        if (state_)
            state_->life->alive = false;
    }

    const std::shared_ptr<detail::RoutineState>& State() const { return state_; }

private:
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

} // namespace engine
