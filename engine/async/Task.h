#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Executor.h"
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

// Runs a continuation on the main thread: at once when already there, otherwise posted through `home` (the
// executor of the thread it waits on) or, without one, to the current executor. During the engine's teardown the
// continuation is abandoned instead; with no executor to take it, it is never run or freed elsewhere (Executor).
void ResumeOnMainThread(PromiseBase* promise, const ExecutorHandle& home);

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
        if (!firstContinuation)
        {
            firstContinuation = waiter;
            // A completer on another thread posts the waiters through the executor they wait on.
            if (!home.Bound())
                home = ExecutorHandle::OfThisThread();
        }
        else
            moreContinuations.push_back(waiter);
        return true;
    }

    // Publishes the result and resumes every waiter; `deferred` posts them to the executor even on the main
    // thread (a source destroyed unfinished must not resume anyone inside its owner's destructor). The completer's
    // reference goes before any waiter runs, so a waiter left holding the only one may take the value over.
    static void Complete(std::shared_ptr<TaskStateBase> self, bool deferred = false);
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
    // The waiters in the order they came; the first needs no allocation (a task is almost always awaited once).
    PromiseBase* firstContinuation = nullptr;
    std::vector<PromiseBase*> moreContinuations;
    // The executor of the first waiter's thread (guarded by mutex).
    ExecutorHandle home;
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
    // Sees the coroutine's arguments (for a member coroutine, its object first): the frame is bound to the first
    // one that has a life.
    template <class... Args>
        requires(sizeof...(Args) > 0)
    explicit TaskPromise(Args&... args) : TaskPromise()
    {
        (this->BindToOwner(args), ...);
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept
        {
            auto state = std::move(h.promise().state);
            h.destroy();
            TaskStateBase::Complete(std::move(state));
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { this->state->error = std::current_exception(); }

    void Abandon() override
    {
        auto abandoned = std::move(this->state);
        abandoned->error =
            std::make_exception_ptr(OperationCanceled("The task was abandoned: its owner or its engine is gone."));
        abandoned->observed = true;
        this->handle.destroy();
        TaskStateBase::Complete(std::move(abandoned));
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
            // With no task, source or other waiter left holding the result, nobody can read it again: it is
            // handed over instead of copied (`co_await db->GetTable<T>()` moves the rows out).
            if constexpr (std::is_copy_constructible_v<T>)
                return state_.use_count() == 1 ? std::move(*state_->value) : *state_->value;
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

    detail::TaskAwaiter<T> operator co_await() const& { return detail::TaskAwaiter<T>(state_); }
    // A task awaited as a temporary (or moved) gives its reference to the awaiter.
    detail::TaskAwaiter<T> operator co_await() && { return detail::TaskAwaiter<T>(std::move(state_)); }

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

namespace detail
{
// The one state every copy of a CompletionSource shares; when the last copy goes unfinished, the task
// completes as cancelled (a broken promise) instead of leaving its waiters for ever.
template <class T> struct SourceCore
{
    SourceCore() : state(std::make_shared<TaskState<T>>()) {}
    SourceCore(const SourceCore&) = delete;
    SourceCore& operator=(const SourceCore&) = delete;
    ~SourceCore()
    {
        if (state->claimed.exchange(true, std::memory_order_acq_rel))
            return;
        state->error = std::make_exception_ptr(BrokenPromise());
        TaskStateBase::Complete(std::move(state), true);
    }
    std::shared_ptr<TaskState<T>> state;
};
} // namespace detail

// A task completed by hand, from any thread. Waiters resume on the main thread. Copies share one task; when the
// last copy is destroyed before the task completes, it completes as cancelled (BrokenPromise).
template <class T> class CompletionSource
{
public:
    CompletionSource() : core_(std::make_shared<detail::SourceCore<T>>()) {}
    // A moved-from source stays usable: moving copies.
    CompletionSource(const CompletionSource&) = default;
    CompletionSource& operator=(const CompletionSource&) = default;

    Task<T> GetTask() const
    {
        if (!core_)
            throw std::logic_error("CompletionSource used after it let its task go");
        return Task<T>(core_->state);
    }
    bool IsCompleted() const { return !core_ || core_->state->done.load(std::memory_order_acquire); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value)
    {
        return Finish([&](detail::TaskState<T>& state) { state.value.emplace(std::move(value)); });
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return Finish([](detail::TaskState<T>&) {});
    }
    bool TrySetException(std::exception_ptr error)
    {
        return Finish([&](detail::TaskState<T>& state) { state.error = std::move(error); });
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

    // Complete the task and let this copy of the source go (it is empty afterwards; only its destruction is left).
    // For a producer that handed its task out once: holding no reference any more, it leaves the awaiter the only
    // holder, which then takes the value over instead of copying it.
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResultAndRelease(U value)
    {
        return FinishAndRelease([&](detail::TaskState<T>& state) { state.value.emplace(std::move(value)); });
    }
    bool TrySetExceptionAndRelease(std::exception_ptr error)
    {
        return FinishAndRelease([&](detail::TaskState<T>& state) { state.error = std::move(error); });
    }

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
    template <class F> bool FinishAndRelease(F&& assign)
    {
        auto core = std::move(core_);
        if (!core)
            return false;
        auto state = core->state;
        if (state->claimed.exchange(true, std::memory_order_acq_rel))
            return false;
        assign(*state);
        core.reset(); // already claimed: the last copy going breaks no promise
        detail::TaskStateBase::Complete(std::move(state));
        return true;
    }

    template <class F> bool Finish(F&& assign)
    {
        if (!core_)
            return false;
        // Held for the call: the completion below may drop the owner of this very source.
        auto state = core_->state;
        if (state->claimed.exchange(true, std::memory_order_acq_rel))
            return false;
        assign(*state);
        detail::TaskStateBase::Complete(std::move(state));
        return true;
    }

    std::shared_ptr<detail::SourceCore<T>> core_;
};

} // namespace engine
