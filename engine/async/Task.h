#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Promise.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine
{

template <class T = void> class Task;
template <class T = void> class CompletionSource;

namespace detail
{

// Runs a continuation on the main thread: at once when already there, otherwise posted to the next frame.
void ResumeOnMainThread(PromiseBase* promise);

struct TaskStateBase
{
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    // False when the task is already complete: the caller goes on without suspending.
    bool AddContinuation(PromiseBase* waiter)
    {
        std::lock_guard lock(mutex);
        if (done.load(std::memory_order_acquire))
            return false;
        continuations.push_back(waiter);
        return true;
    }

    // Publishes the result and resumes every waiter.
    void Complete();
    void RethrowIfFailed()
    {
        observed.store(true, std::memory_order_relaxed);
        if (error)
            std::rethrow_exception(error);
    }
    bool IsCanceled() const;

    std::mutex mutex;
    std::atomic<bool> done{false};
    std::atomic<bool> observed{false};
    // Set by the one completer of a CompletionSource before it writes the result.
    std::atomic<bool> claimed{false};
    std::exception_ptr error;
    std::vector<PromiseBase*> continuations;
};

template <class T> struct TaskState : TaskStateBase
{
    std::optional<T> value;
};

template <> struct TaskState<void> : TaskStateBase
{
};

template <class T> struct TaskPromise;

template <class T> struct TaskPromiseStorage : PromiseBase
{
    void return_value(T value) { state->value.emplace(std::move(value)); }
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
};

template <> struct TaskPromiseStorage<void> : PromiseBase
{
    void return_void() {}
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
};

template <class T> struct TaskPromise final : TaskPromiseStorage<T>
{
    TaskPromise() { this->handle = std::coroutine_handle<TaskPromise>::from_promise(*this); }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept
        {
            auto state = std::move(h.promise().state);
            h.destroy();
            state->Complete();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { this->state->error = std::current_exception(); }

    void Abandon() override
    {
        auto abandoned = std::move(this->state);
        abandoned->error = std::make_exception_ptr(OperationCanceled("The task's owner was destroyed."));
        abandoned->observed = true;
        this->handle.destroy();
        abandoned->Complete();
    }
};

template <class T> class TaskAwaiter
{
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return state_->done.load(std::memory_order_acquire); }
    template <EnginePromise P> bool await_suspend(std::coroutine_handle<P> h)
    {
        return state_->AddContinuation(&h.promise());
    }
    T await_resume()
    {
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
        {
            if constexpr (std::is_copy_constructible_v<T>)
                return *state_->value;
            else
                return std::move(*state_->value);
        }
    }

private:
    std::shared_ptr<TaskState<T>> state_;
};

} // namespace detail

// A coroutine that starts at once and resumes on the main thread. Copies share one result; it can be
// awaited any number of times. A task that fails and is never awaited logs its error once, when the last
// reference to it goes away.
template <class T> class [[nodiscard]] Task
{
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && state_->error && !state_->IsCanceled(); }
    bool IsCanceled() const { return IsCompleted() && state_->IsCanceled(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }

    // The error of a completed task, or null; reading it counts as observing it.
    std::exception_ptr Exception() const
    {
        if (!IsCompleted())
            return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The value of a completed task; rethrows its error. Calling it before completion is a logic error.
    decltype(auto) Result() const
    {
        if (!IsCompleted())
            throw std::logic_error("Task.Result read before the task completed");
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state_->value);
    }

    // Marks the task as one nobody awaits on purpose; its failure is still logged.
    void Forget() const {}

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::move(value));
        state->done = true;
        return Task(std::move(state));
    }

    static Task FromException(std::exception_ptr error)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->error = std::move(error);
        state->done = true;
        return Task(std::move(state));
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

inline Task<void> CompletedTask()
{
    auto state = std::make_shared<detail::TaskState<void>>();
    state->done = true;
    return Task<void>(std::move(state));
}

template <class T> Task<T> detail::TaskPromise<T>::get_return_object() { return Task<T>(this->state); }

// A task completed by hand, from any thread. Waiters resume on the main thread.
template <class T> class CompletionSource
{
public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_->done.load(std::memory_order_acquire); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value)
    {
        return Finish([&] { state_->value.emplace(std::move(value)); });
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return Finish([] {});
    }
    bool TrySetException(std::exception_ptr error)
    {
        return Finish([&] { state_->error = std::move(error); });
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value)
    {
        if (!TrySetResult(std::move(value)))
            throw std::logic_error("CompletionSource already completed");
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult())
            throw std::logic_error("CompletionSource already completed");
    }
    void SetException(std::exception_ptr error)
    {
        if (!TrySetException(std::move(error)))
            throw std::logic_error("CompletionSource already completed");
    }
    void SetCanceled()
    {
        if (!TrySetCanceled())
            throw std::logic_error("CompletionSource already completed");
    }

private:
    template <class F> bool Finish(F&& assign)
    {
        if (state_->claimed.exchange(true, std::memory_order_acq_rel))
            return false;
        assign();
        state_->Complete();
        return true;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

// Binds the awaiting task to a life: once that life ends, the task is abandoned at its next resumption and
// completes as cancelled instead of running on into a destroyed owner. Use as the first statement of a
// behaviour's task method: `co_await engine::BindTo(Life());`.
struct BindTo
{
    explicit BindTo(LifePtr owner) : life(std::move(owner)) {}
    bool await_ready() const noexcept { return false; }
    template <detail::EnginePromise P> bool await_suspend(std::coroutine_handle<P> h)
    {
        h.promise().life = life;
        return false;
    }
    void await_resume() const noexcept {}
    LifePtr life;
};

} // namespace engine
