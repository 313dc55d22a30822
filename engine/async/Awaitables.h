#pragma once

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

#include <functional>
#include <vector>

namespace engine
{

namespace detail
{
template <class Derived> struct FrameWait : WaitBase
{
    using WaitBase::WaitBase;
    // An already cancelled token ends the await at once.
    bool await_ready() const noexcept { return token.IsCancellationRequested() || static_cast<const Derived*>(this)->Ready(); }
    void await_resume()
    {
        if (token.IsCancellationRequested())
            canceled = true;
        ThrowIfEnded();
    }
    bool Ready() const { return false; }
};
} // namespace detail

// Resumes in the next frame's resumption phase.
struct NextFrame : detail::FrameWait<NextFrame>
{
    // Without a token the wait touches none (the most frequent await of all).
    NextFrame() = default;
    explicit NextFrame(CancellationToken cancel) : FrameWait(std::move(cancel)) {}
    template <detail::EnginePromise P> void await_suspend(std::coroutine_handle<P> h)
    {
        Scheduler::Current().QueueNextFrame(&h.promise(), this);
    }
};

// Resumes at the end of the current frame (or of the next one when awaited between frames).
struct EndOfFrame : detail::FrameWait<EndOfFrame>
{
    EndOfFrame() = default;
    explicit EndOfFrame(CancellationToken cancel) : FrameWait(std::move(cancel)) {}
    template <detail::EnginePromise P> void await_suspend(std::coroutine_handle<P> h)
    {
        Scheduler::Current().QueueEndOfFrame(&h.promise(), this);
    }
};

// Game-time wait: resumes in the first frame whose scaled time reaches the target; time scale 0 holds it.
struct Delay : detail::FrameWait<Delay>
{
    explicit Delay(double secs, CancellationToken cancel = {}) : seconds(secs) { token = std::move(cancel); }
    bool Ready() const { return seconds <= 0; }
    template <detail::EnginePromise P> void await_suspend(std::coroutine_handle<P> h)
    {
        Scheduler::Current().QueueDelay(seconds, false, &h.promise(), this);
    }
    double seconds;
};

// Unscaled-time wait: ignores the time scale.
struct RealDelay : detail::FrameWait<RealDelay>
{
    explicit RealDelay(double secs, CancellationToken cancel = {}) : seconds(secs) { token = std::move(cancel); }
    bool Ready() const { return seconds <= 0; }
    template <detail::EnginePromise P> void await_suspend(std::coroutine_handle<P> h)
    {
        Scheduler::Current().QueueDelay(seconds, true, &h.promise(), this);
    }
    double seconds;
};

// Checked once at once, then once per frame in the resumption phase.
struct WaitUntil : detail::FrameWait<WaitUntil>
{
    explicit WaitUntil(std::function<bool()> condition, CancellationToken cancel = {}) : done(std::move(condition))
    {
        token = std::move(cancel);
    }
    bool Ready() const { return done(); }
    template <detail::EnginePromise P> void await_suspend(std::coroutine_handle<P> h)
    {
        Scheduler::Current().QueueCondition(done, &h.promise(), this);
    }
    std::function<bool()> done;
};

// Routine-style names for the same waits.
using WaitForSeconds = Delay;
using WaitForSecondsRealtime = RealDelay;

// Completes when every task has; fails with the first error in argument order after all have ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    std::exception_ptr first;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks)
    {
        try
        {
            results.push_back(co_await task);
        }
        catch (...)
        {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
    co_return results;
}

} // namespace engine
