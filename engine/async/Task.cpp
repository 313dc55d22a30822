/*
 * Finishes tasks: publishes completion, hands waiters to the main thread and logs failures nobody
 * observed. Complete takes the waiters out under the state's mutex, drops its reference, and only
 * then resumes or posts them in arrival order. On a thread with an executor a waiter runs at once,
 * or is abandoned during shutdown; elsewhere, or when deferred, it is posted through the first
 * waiter's executor.
 */
#include "engine/async/Task.h"

#include "engine/async/Executor.h"
#include "engine/log/Log.h"

#include <atomic>
#include <utility>

namespace engine::detail
{
#if CRETAVALE_COUNT_FRAMES
namespace
{
std::atomic<size_t> liveFrames{0};
}

void CountFrame(int delta)
{
    if (delta > 0)
        liveFrames.fetch_add(1, std::memory_order_relaxed);
    else
        liveFrames.fetch_sub(1, std::memory_order_relaxed);
}

size_t LiveCoroutineCount()
{
    return liveFrames.load(std::memory_order_relaxed);
}
#endif

void ResumeOnMainThread(PromiseBase* promise, const ExecutorHandle& home)
{
    if (Executor* executor = Executor::OnThisThread())
    {
        if (executor->ShuttingDown())
            promise->Abandon();
        else
            promise->ResumeOrAbandon();
    }
    else
        home.PostResume(promise);
}

void TaskStateBase::Complete(std::shared_ptr<TaskStateBase> self, bool deferred)
{
    PromiseBase* first = nullptr;
    std::vector<PromiseBase*> more;
    ExecutorHandle home;
    {
        std::lock_guard lock(self->mutex);
        // Set under the mutex AddContinuation takes, so a waiter is either in the lists taken here
        // or sees done and does not suspend.
        self->done.store(true, std::memory_order_release);
        first = std::exchange(self->firstContinuation, nullptr);
        more.swap(self->moreContinuations);
        if (first)
            home = self->home;
    }
    // Every waiter holds its own reference.
    self.reset();
    auto resume = [deferred, &home](PromiseBase* waiter) {
        if (deferred)
            home.PostResume(waiter);
        else
            ResumeOnMainThread(waiter, home);
    };
    if (first)
        resume(first);
    for (auto* waiter : more)
        resume(waiter);
}

bool TaskStateBase::IsCanceled() const
{
    if (!error)
        return false;
    // An exception_ptr reveals its type only when rethrown, so the error is thrown and caught
    // here.
    try
    {
        std::rethrow_exception(error);
    }
    catch (const OperationCanceled&)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

TaskStateBase::~TaskStateBase()
{
    // Cancellation is not logged as a failure.
    if (!error || observed.load(std::memory_order_relaxed) || IsCanceled())
        return;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        Log::Exception(std::string("Unobserved task exception: ") + e.what(), "unobserved");
    }
    catch (...)
    {
        Log::Exception("Unobserved task exception of an unknown type", "unobserved");
    }
}

} // namespace engine::detail
