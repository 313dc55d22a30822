/*
 * Takes a request from the worker's attempts to its single end. InvokeRequest runs the work and
 * publishes success; Succeed or Fail then leads to Finish, which marks the end under the mutex and
 * completes the waiters after releasing it. WaitSuccess takes the same mutex, so a waiter either
 * registers before the end or gets a finished task.
 */
#include "database/AsyncDatabaseRequest.h"

#include "engine/log/Log.h"

namespace QuillGames::Database
{

namespace
{
std::atomic<bool> described{false};
}

bool RequestsDescribed()
{
    return described.load(std::memory_order_relaxed);
}
void SetRequestsDescribed(bool on)
{
    described.store(on, std::memory_order_relaxed);
}

bool AsyncDatabaseRequest::InvokeRequest(DatabaseContext& context, bool describe)
{
    bool done = Request(context);
    if (done && describe && !debugInfo_.empty())
        engine::Log::Info(debugInfo_, "database");
    // The release store pairs with the acquire load in Success(), so a reader that sees true also
    // sees the result stored before it.
    if (done)
        success_.store(true, std::memory_order_release);
    return done;
}

void AsyncDatabaseRequest::Fail(std::exception_ptr error)
{
    failed_.store(true, std::memory_order_release);
    Finish(std::move(error));
}

void AsyncDatabaseRequest::Finish(std::exception_ptr error)
{
    std::optional<engine::CompletionSource<void>> completion;
    std::unique_ptr<engine::ExpectedAnswer> expected;
    {
        std::lock_guard lock(mutex_);
        // A second end stops here, so the first error stays and OnFinished runs once.
        if (finished_)
            return;
        finished_ = true;
        error_ = error;
        completion.swap(completion_);
        expected.swap(expected_);
    }
    // Waiters resume on the main thread; the completion source posts there by itself.
    if (completion)
    {
        if (error)
            completion->TrySetException(error);
        else
            completion->TrySetResult();
    }
    OnFinished(error);
    // The answers are posted by now: a frame waiting for them wakes to find them.
    if (expected)
        expected->Release();
}

void AsyncDatabaseRequest::ExpectAnswer() const
{
    std::lock_guard lock(mutex_);
    // After the end nothing would release a new one, so none is made.
    if (!finished_ && !expected_)
        expected_ = std::make_unique<engine::ExpectedAnswer>();
}

engine::Task<void> AsyncDatabaseRequest::WaitSuccess()
{
    std::lock_guard lock(mutex_);
    if (finished_)
        return error_ ? engine::Task<void>::FromException(error_) : engine::CompletedTask();
    if (!completion_)
        completion_.emplace();
    if (!expected_)
        expected_ = std::make_unique<engine::ExpectedAnswer>();
    return completion_->GetTask();
}

} // namespace QuillGames::Database
