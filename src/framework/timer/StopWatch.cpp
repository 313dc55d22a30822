/*
 * Fires an action on a fixed schedule from a routine on the timer listener. Start launches Run,
 * which resets the count, then loops: compute the remaining time, wait frame by frame until it
 * reaches zero, call the action, advance the repetition. Pause, Resume and Reset only change the
 * shared State, which the running loop reads at its next step. Stop ends the routine itself.
 */
#include "framework/timer/StopWatch.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/timer/Timer.h"

#include <algorithm>

namespace QuillGames
{
namespace
{
float Now() { return static_cast<float>(engine::Time::time()); }
} // namespace

void StopWatch::State::ResetCount()
{
    currentRepetition = 0;
    remainingTime = totalTime;
    startTime = Now();
    pausedTime = 0;
}

void StopWatch::State::Recompute()
{
    // Each due time is computed from the start, not from the last firing, so delays do not add up.
    // With start 10, period 2 and no pause, repetition 0 is due at 12 and repetition 1 at 14; half
    // a second of pause moves the latter to 14.5.
    float stopTime = startTime + totalTime * static_cast<float>(currentRepetition + 1) + pausedTime;
    // Clamped to zero, so an overdue firing reads as due now and not as negative time.
    remainingTime = std::max(0.0f, stopTime - Now());
}

StopWatch::StopWatch(engine::Handle<TimerListener> listener, float time, std::function<void()> callback,
                     int32_t repetitions)
{
    state_->listener = std::move(listener);
    state_->totalTime = time;
    state_->remainingTime = time;
    state_->actionToRun = std::move(callback);
    state_->repetitions = repetitions;
    Start();
}

StopWatch::StopWatch(float time, std::function<void()> callback)
{
    state_->listener = engine::Handle<TimerListener>(Timer::Listener());
    state_->totalTime = time;
    state_->remainingTime = time;
    state_->actionToRun = std::move(callback);
    state_->repetitions = -1;
    // Start is not called here; it clears this flag when the owner calls it.
    state_->paused = true;
}

void StopWatch::Start()
{
    if (state_->Running())
    {
        engine::Log::Info("Cant start an already running condition watcher...");
        return;
    }
    // An endless stop-watch without a positive period would fire for ever inside one frame.
    if (state_->repetitions == -1 && !(state_->totalTime > 0))
    {
        engine::Log::Error("StopWatch refused: endless repetitions need a positive period, got " +
                           std::to_string(state_->totalTime) + " s");
        return;
    }
    TimerListener* host = state_->listener.Get();
    if (!host)
    {
        engine::Log::Error("StopWatch cannot start: its timer listener does not exist");
        return;
    }
    state_->paused = false;
    state_->currentRoutine = host->StartRoutine(WaitAndDo());
}

void StopWatch::Reset()
{
    if (!state_->Running())
        return;
    // The routine keeps running; only the start, count and paused time it works from are renewed.
    state_->ResetCount();
}

void StopWatch::Stop()
{
    if (!state_->Running())
    {
        engine::Log::Info("Cant stop a null coroutine!");
        return;
    }
    state_->currentRoutine.Stop();
    state_->currentRoutine = engine::Routine();
}

void StopWatch::Pause()
{
    if (!state_->Running())
    {
        engine::Log::Info("Cant pause a null coroutine!");
        return;
    }
    state_->paused = true;
}

void StopWatch::Resume()
{
    if (!state_->Running())
    {
        engine::Log::Info("Cant resume a null coroutine!");
        return;
    }
    state_->paused = false;
}

engine::Routine StopWatch::WaitAndDo() { return Run(state_); }

engine::Routine StopWatch::Run(std::shared_ptr<State> state)
{
    // Done before the first wait, so the schedule counts from the routine's beginning and not from
    // the frame end that follows.
    state->ResetCount();
    co_await engine::EndOfFrame();
    while (true)
    {
        // Tested before waiting, so zero repetitions end without calling the action.
        if (state->repetitions != -1 && state->currentRepetition >= state->repetitions)
            co_return;
        state->Recompute();
        // The pause test holds back a firing that is already due. If a frame ends at 14.3 in the
        // example of start 10 and period 2, the firings due at 12 and 14 skip this loop and run in
        // succession; the next one waits 1.7 s.
        while (state->remainingTime > 0 || state->paused)
        {
            co_await engine::EndOfFrame();
            if (state->paused)
                state->pausedTime += static_cast<float>(engine::Time::deltaTime());
            else
                state->Recompute();
        }
        // An empty action is skipped, but the repetition still counts.
        if (state->actionToRun)
            state->actionToRun();
        ++state->currentRepetition;
    }
}

} // namespace QuillGames
