#pragma once

#include "engine/async/Executor.h"
#include "engine/async/Task.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support
{

// How long a test waits for work on another thread (a database worker, a loopback server, a child's answer). A
// wait is bounded by wall-clock time, never by a number of frames: a loaded machine takes more frames, not fewer,
// and a frame budget turns a slow answer into a failure.
constexpr std::chrono::seconds kWaitDeadline{30};

// Runs `step` until `done` holds or the deadline passed; gives done(). `pause` between steps lets other threads
// answer without the loop spinning at full speed.
inline bool StepUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      std::chrono::microseconds pause = std::chrono::microseconds(200),
                      std::chrono::steady_clock::duration deadline = kWaitDeadline)
{
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return done();
        step();
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
    return true;
}

// Exactly `frames` steps: for checks that something does not happen within them.
inline void StepFrames(int frames, const std::function<void()>& step)
{
    for (int i = 0; i < frames; ++i)
        step();
}

// Runs this thread's executor (no engine, no frames: game time stands still) until the task ends or the
// deadline passed; gives whether it ended.
template <class T> bool DrainUntilDone(const engine::Task<T>& task)
{
    return StepUntil([&] { return task.IsCompleted(); },
                     []
                     {
                         if (engine::Executor::OnThisThread()->Drain() == 0)
                             std::this_thread::sleep_for(std::chrono::microseconds(50));
                     },
                     std::chrono::microseconds(0));
}

} // namespace testing_support
