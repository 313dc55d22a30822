#pragma once

#include "engine/async/Executor.h"
#include "engine/async/Task.h"

#include <any>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QuillGames::Database
{

class DatabaseContext;

// Whether requests describe themselves for the debug log (SQLDatabase::SetDebugMode). Their texts are built only
// while this is on.
bool RequestsDescribed();
void SetRequestsDescribed(bool on);

// One queued unit of work for a database's worker. It ends either in success (Success() true, result set)
// or failed (the error kept); both end every wait, so nothing waits for a dropped request for ever.
class AsyncDatabaseRequest
{
public:
    explicit AsyncDatabaseRequest(std::string debugInfo = {}) : debugInfo_(std::move(debugInfo)) {}
    virtual ~AsyncDatabaseRequest() = default;
    AsyncDatabaseRequest(const AsyncDatabaseRequest&) = delete;
    AsyncDatabaseRequest& operator=(const AsyncDatabaseRequest&) = delete;

    bool Success() const { return success_.load(std::memory_order_acquire); }
    bool IsFailed() const { return failed_.load(std::memory_order_acquire); }
    const std::string& DebugInfo() const { return debugInfo_; }

    // Worker side: runs the work once; true when it is done, false when it must run again. With `describe`, a done
    // request's description goes to the log before anything can see it done. The waiters are told by Succeed,
    // which the worker calls once it has let go of the database (they may free anything).
    bool InvokeRequest(DatabaseContext& context, bool describe = false);
    void Succeed() { Finish(nullptr); }
    // Worker side: the result is stored before success is published.
    void SetResult(std::any value) { result_ = std::move(value); }
    // Ends the request without success; waiters fail with the error.
    void Fail(std::exception_ptr error);

    // The result after success, converted to T; an empty result gives T's default.
    template <class T> T GetResult() const
    {
        if (!Success() || !result_.has_value())
            return T{};
        return std::any_cast<const T&>(result_);
    }
    // Moves the result out (for the one waiter that hands it on).
    template <class T> T TakeResult()
    {
        if (!Success() || !result_.has_value())
            return T{};
        return std::any_cast<T&&>(std::move(result_));
    }

    // Completes when the request succeeded; fails with its error when it was dropped.
    engine::Task<void> WaitSuccess();
    engine::Task<void> WaitSuccessAwaitable() { return WaitSuccess(); }

protected:
    virtual bool Request(DatabaseContext& context) = 0;
    // Called once when the request ends, after the waiters of WaitSuccess were told, outside every lock; a typed
    // request hands its result on here. `error` is null on success.
    virtual void OnFinished(const std::exception_ptr& error) {}
    // Someone awaits the answer: until the request ends, the main thread's frame may wait for it a short while
    // instead of picking it up a frame later (engine::ExpectedAnswer).
    void ExpectAnswer() const;

private:
    void Finish(std::exception_ptr error);

    std::string debugInfo_;
    std::any result_;
    std::atomic<bool> success_{false};
    std::atomic<bool> failed_{false};

    // Waiters are made on demand, so a request nobody waits for costs one allocation.
    mutable std::mutex mutex_;
    bool finished_ = false;
    std::exception_ptr error_;
    std::optional<engine::CompletionSource<void>> completion_;
    mutable std::unique_ptr<engine::ExpectedAnswer> expected_;
};

// A request whose work is a callable taking the worker's context; one allocation holds both.
template <class F> class FunctionRequest final : public AsyncDatabaseRequest
{
public:
    FunctionRequest(F work, std::string debugInfo) : AsyncDatabaseRequest(std::move(debugInfo)), work_(std::move(work))
    {
    }

protected:
    bool Request(DatabaseContext& context) override { return work_(context, *this); }

private:
    F work_;
};

template <class F> std::shared_ptr<AsyncDatabaseRequest> MakeRequest(F work, std::string debugInfo = {})
{
    return std::make_shared<FunctionRequest<F>>(std::move(work), std::move(debugInfo));
}

// A request that gives a value: its work fills `out` on the worker, and on success the value goes straight to
// the one task callers await (no coroutine in between, nothing boxed). A failed request fails that task.
template <class T, class F> class ValueRequest final : public AsyncDatabaseRequest
{
public:
    ValueRequest(F work, std::string debugInfo) : AsyncDatabaseRequest(std::move(debugInfo)), work_(std::move(work)) {}

    // Taken before the request is queued: once finished, the request keeps no hold on its task.
    engine::Task<T> Result() const
    {
        ExpectAnswer();
        return source_.GetTask();
    }

protected:
    bool Request(DatabaseContext& context) override { return work_(context, value_); }
    void OnFinished(const std::exception_ptr& error) override
    {
        // The source lets the task go as it completes it, so the caller's await takes the value over.
        if (error)
            source_.TrySetExceptionAndRelease(error);
        else
            source_.TrySetResultAndRelease(std::move(value_));
    }

private:
    F work_;
    T value_{};
    engine::CompletionSource<T> source_;
};

// `work` is `bool(DatabaseContext&, T& out)`: true when done, false to run again (a busy database).
template <class T, class F> std::shared_ptr<ValueRequest<T, F>> MakeValueRequest(F work, std::string debugInfo = {})
{
    return std::make_shared<ValueRequest<T, F>>(std::move(work), std::move(debugInfo));
}

// Waits for the request and hands on its result.
template <class T> engine::Task<T> ResultAsync(std::shared_ptr<AsyncDatabaseRequest> request)
{
    co_await request->WaitSuccess();
    co_return request->template TakeResult<T>();
}

} // namespace QuillGames::Database
