/*
 * Polls a condition from a routine on the timer listener and runs the action once it holds. The
 * constructor validates its arguments and calls Start, which hands the routine to the listener;
 * Stop, Pause and Resume then act on it through the shared State. Both the watcher and the routine
 * own that State.
 */
#include "framework/timer/ConditionWatcher.h"

#include "engine/async/Awaitables.h"
#include "engine/log/Log.h"

namespace QuillGames
{

ConditionWatcher::ConditionWatcher(engine::Handle<TimerListener> listener, ConditionCheckCallback condition,
                                   std::function<void()> callback)
{
    state_->paused = false;
    state_->listener = std::move(listener);
    state_->actionToRun = std::move(callback);
    // On either early return usable_ stays false, which makes every later Start return without
    // doing anything.
    if (!condition)
    {
        engine::Log::Info("[ConditionWatcher] Cant wait a null condition...");
        return;
    }
    if (!state_->actionToRun)
    {
        engine::Log::Info("[ConditionWatcher] Cant wait to call a null callback...");
        return;
    }
    state_->conditionCheck = std::move(condition);
    usable_ = true;
    Start();
}

void ConditionWatcher::Start()
{
    if (!usable_)
        return;
    if (state_->Running())
    {
        engine::Log::Info("[ConditionWatcher] Cant start an already running condition watcher...");
        return;
    }
    // The listener is looked up at each start, because it may have been destroyed since the
    // watcher was made.
    TimerListener* host = state_->listener.Get();
    if (!host)
    {
        engine::Log::Error("[ConditionWatcher] cannot start: its timer listener does not exist");
        return;
    }
    state_->currentRoutine = host->StartRoutine(WaitAndDo());
}

void ConditionWatcher::Stop()
{
    if (!state_->Running())
    {
        engine::Log::Info("[ConditionWatcher] Cant stop a null coroutine!");
        return;
    }
    state_->currentRoutine.Stop();
    state_->currentRoutine = engine::Routine();
}

void ConditionWatcher::Pause()
{
    if (!state_->Running())
    {
        engine::Log::Info("[ConditionWatcher] Cant pause a null coroutine!");
        return;
    }
    state_->paused = true;
}

void ConditionWatcher::Resume()
{
    if (!state_->Running())
    {
        engine::Log::Info("[ConditionWatcher] Cant resume a null coroutine!");
        return;
    }
    state_->paused = false;
}

engine::Routine ConditionWatcher::WaitAndDo() { return Run(state_); }

// Takes the State by value rather than using the watcher itself, so the routine can go on after
// the watcher object is gone.
engine::Routine ConditionWatcher::Run(std::shared_ptr<State> state)
{
    co_await engine::EndOfFrame();
    // Both tests are repeated after the inner waits because either can change during the other: a
    // condition that held when the pause began may no longer hold after Resume, and a pause may
    // begin while the condition is awaited.
    while (!state->conditionCheck() || state->paused)
    {
        // Each wait ends at once when it already holds, and is checked once per frame otherwise.
        while (state->paused)
            co_await engine::NextFrame();
        while (!state->conditionCheck())
            co_await engine::NextFrame();
    }
    state->actionToRun();
    // Drops the finished routine's handle, so the watcher can be started again.
    state->currentRoutine = engine::Routine();
}

} // namespace QuillGames
