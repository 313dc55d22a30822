#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Handle.h"
#include "framework/timer/TimerListener.h"

#include <functional>
#include <memory>

namespace QuillGames
{

using ConditionCheckCallback = std::function<bool()>;

// Base of the frame-loop waits: a routine on the listener that runs an action. Main thread only.
class Wait
{
public:
    virtual ~Wait() = default;

    bool Paused() const { return Shared().paused; }
    void SetPaused(bool paused) { Shared().paused = paused; }

    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Kill() = 0;

protected:
    // What the routine shares with its wait object; the routine keeps it alive while it runs.
    struct SharedState
    {
        bool paused = false;
        engine::Handle<TimerListener> listener;
        engine::Routine currentRoutine;
        std::function<void()> actionToRun;
        bool Running() const { return currentRoutine.IsRunning(); }
    };
    virtual SharedState& Shared() const = 0;
    virtual engine::Routine WaitAndDo() = 0;
};

} // namespace QuillGames
