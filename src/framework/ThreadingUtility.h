#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Executor.h"
#include "engine/core/Event.h"

#include <functional>

namespace QuillGames
{

// Posts work to the thread that owns it: the main thread's executor it was made for, and nothing once that is
// gone (logged).
class SynchronizationContext
{
public:
    SynchronizationContext() = default;
    explicit SynchronizationContext(engine::ExecutorHandle executor) : executor_(std::move(executor)) {}
    void Post(std::function<void()> action) const;
    bool IsCurrent() const;

private:
    engine::ExecutorHandle executor_;
};

// The application-wide quit token and the main thread's context.
class ThreadingUtility
{
public:
    // Cancelled when the application quits; readable from any thread.
    static engine::CancellationToken QuitToken();
    // Null until MainThreadInitialize has run.
    static const SynchronizationContext* MainThreadContext();
    // Once per run, on the main thread, before the first scene: captures the main thread and ties the quit
    // token to the engine's quitting signal. Each run (each engine) gets a fresh token.
    static void MainThreadInitialize();
};

} // namespace QuillGames
