#pragma once

#include "engine/async/Awaitables.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <functional>
#include <memory>

namespace QuillGames::AsyncTools
{

using IsDoneCheck = std::function<bool()>;

// Polls a condition on the main thread every `doneCheckDelay` milliseconds (unscaled time) and releases its
// awaiters once it holds. Cancellation, or an error from the check, ends the await with that error instead
// of leaving the awaiter waiting.
class ConditionalAwaiter
{
public:
    // Idle: no check runs and awaiting it never completes.
    ConditionalAwaiter();
    ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay);
    ConditionalAwaiter(IsDoneCheck isDoneCheck, engine::CancellationToken token, int doneCheckDelay);

    bool IsCompleted() const;
    void GetResult() const {}
    // Runs at once when the check already holds; otherwise when the loop ends well. Every registration runs.
    void OnCompleted(std::function<void()> continuation);
    const ConditionalAwaiter& GetAwaiter() const { return *this; }

    // Awaiting it: at once when the check holds, else when the checking loop ends.
    engine::Task<void> AsTask() const;
    auto operator co_await() const { return AsTask().operator co_await(); }

private:
    struct State
    {
        IsDoneCheck isDoneCheck;
        int doneCheckDelay = 0;
        engine::CancellationToken token;
        engine::CompletionSource<void> done;
    };
    static engine::Task<void> CheckLoop(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    engine::Task<void> loop_;
};

} // namespace QuillGames::AsyncTools
