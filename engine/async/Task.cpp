#include "engine/async/Task.h"

#include "engine/async/MainThreadDispatcher.h"
#include "engine/log/Log.h"

namespace engine::detail
{
namespace
{
std::mutex liveMutex;
PromiseBase* liveHead = nullptr;
size_t liveCount = 0;
} // namespace

PromiseBase::PromiseBase()
{
    std::lock_guard lock(liveMutex);
    nextLive = liveHead;
    if (liveHead)
        liveHead->prevLive = this;
    liveHead = this;
    ++liveCount;
}

PromiseBase::~PromiseBase()
{
    std::lock_guard lock(liveMutex);
    if (prevLive)
        prevLive->nextLive = nextLive;
    else
        liveHead = nextLive;
    if (nextLive)
        nextLive->prevLive = prevLive;
    --liveCount;
}

size_t LiveCoroutineCount()
{
    std::lock_guard lock(liveMutex);
    return liveCount;
}

void ResumeOnMainThread(PromiseBase* promise)
{
    if (MainThreadDispatcher::IsMainThread())
        promise->ResumeOrAbandon();
    else
        MainThreadDispatcher::PostResume(promise);
}

void TaskStateBase::Complete()
{
    std::vector<PromiseBase*> waiters;
    {
        std::lock_guard lock(mutex);
        done.store(true, std::memory_order_release);
        waiters.swap(continuations);
    }
    for (auto* waiter : waiters)
        ResumeOnMainThread(waiter);
}

bool TaskStateBase::IsCanceled() const
{
    if (!error)
        return false;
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
