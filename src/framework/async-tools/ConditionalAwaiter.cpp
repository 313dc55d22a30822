/*
 * Turns a polled condition into something that can be awaited. The constructor starts CheckLoop,
 * which shares a State with the awaiter and settles its completion source; OnCompleted and AsTask
 * wait on that source unless the check already holds.
 */
#include "framework/async-tools/ConditionalAwaiter.h"

namespace QuillGames::AsyncTools
{

ConditionalAwaiter::ConditionalAwaiter() : state_(std::make_shared<State>()) {}

ConditionalAwaiter::ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay)
    : ConditionalAwaiter(std::move(isDoneCheck), engine::CancellationToken::None(), doneCheckDelay)
{
}

ConditionalAwaiter::ConditionalAwaiter(IsDoneCheck isDoneCheck, engine::CancellationToken token, int doneCheckDelay)
    : state_(std::make_shared<State>())
{
    state_->isDoneCheck = std::move(isDoneCheck);
    state_->doneCheckDelay = doneCheckDelay;
    state_->token = std::move(token);
    loop_ = CheckLoop(state_);
}

engine::Task<void> ConditionalAwaiter::CheckLoop(std::shared_ptr<State> state)
{
    try
    {
        // The check comes before the delay, so a condition that holds at the start never waits.
        while (!state->isDoneCheck())
        {
            state->token.ThrowIfCancellationRequested();
            // RealDelay takes seconds: 250 ms becomes 0.25, where integer division would give 0.
            co_await engine::RealDelay(state->doneCheckDelay / 1000.0);
        }
        state->token.ThrowIfCancellationRequested();
        state->done.TrySetResult();
    }
    catch (...)
    {
        state->done.TrySetException(std::current_exception());
    }
}

// Calls the check afresh instead of reading a flag, so it may run more often than the loop's
// interval.
bool ConditionalAwaiter::IsCompleted() const { return state_->isDoneCheck && state_->isDoneCheck(); }

void ConditionalAwaiter::OnCompleted(std::function<void()> continuation)
{
    if (IsCompleted())
    {
        continuation();
        return;
    }
    // Captures nothing: parameters are copied into the coroutine frame, while captures would die
    // with the lambda. If the loop ended in an error, co_await throws and then() is skipped.
    auto wait = [](engine::Task<void> done, std::function<void()> then) -> engine::Task<void> {
        co_await done;
        then();
    };
    wait(state_->done.GetTask(), std::move(continuation)).Forget();
}

engine::Task<void> ConditionalAwaiter::AsTask() const
{
    if (IsCompleted())
        return engine::CompletedTask();
    return state_->done.GetTask();
}

} // namespace QuillGames::AsyncTools
