#include "engine/async/Executor.h"

#include "engine/async/Promise.h"
#include "engine/log/Log.h"

#include <condition_variable>
#include <mutex>

namespace engine
{
namespace
{
// Guards the current executor and its queue. Never destroyed, so a worker that posts while the process exits
// still finds it.
std::mutex& PostMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Signalled when work is posted or an expected answer is released; waited on by WaitForPosts. Never destroyed.
std::condition_variable& Posted()
{
    static auto* posted = new std::condition_variable;
    return *posted;
}

bool mainWaiting = false; // guarded by PostMutex: a main thread waits in WaitForPosts

Executor* current = nullptr; // guarded by PostMutex
thread_local Executor* onThisThread = nullptr;

// Resumptions posted when no executor took them. Never destroyed, so a worker that posts while the process
// exits still finds it; guarded by PostMutex.
std::vector<detail::PromiseBase*>& Orphans()
{
    static auto* orphans = new std::vector<detail::PromiseBase*>;
    return *orphans;
}
} // namespace

namespace detail
{
// What a handle reaches: the executor while it lives (guarded by PostMutex).
struct ExecutorLink
{
    Executor* executor = nullptr;
};
} // namespace detail

Executor::Executor() : link_(std::make_shared<detail::ExecutorLink>())
{
    {
        std::lock_guard lock(PostMutex());
        previous_ = current;
        current = this;
        previousOnThread_ = onThisThread;
        onThisThread = this;
        link_->executor = this;
    }
    // Frames an earlier engine did not live to take are freed here, on a main thread, before anything of this
    // run exists: what their end sets off is abandoned too, never run for this engine.
    shuttingDown_ = true;
    size_t freed = 0;
    do
    {
        freed = AbandonOrphans();
        freed += AbandonQueued();
    } while (freed > 0);
    shuttingDown_ = false;
}

Executor::~Executor()
{
    shuttingDown_ = true;
    AbandonQueued();
    {
        std::lock_guard lock(PostMutex());
        link_->executor = nullptr;
        if (current == this)
            current = previous_;
        else
        {
            for (Executor* later = current; later; later = later->previous_)
            {
                if (later->previous_ == this)
                {
                    later->previous_ = previous_;
                    break;
                }
            }
        }
    }
    if (onThisThread == this)
        onThisThread = previousOnThread_;
    // Posted between the last drain and the unlinking above.
    AbandonQueued();
}

Executor* Executor::OnThisThread()
{
    return onThisThread;
}

bool Executor::PushTo(Executor* executor, Item&& item)
{
    if (!executor)
        return false;
    executor->items_.push_back(std::move(item));
    executor->hasItems_.store(true, std::memory_order_release);
    return true;
}

bool Executor::Push(Item&& item)
{
    bool wake = false;
    {
        std::lock_guard lock(PostMutex());
        if (!PushTo(current, std::move(item)))
            return false;
        wake = mainWaiting;
    }
    if (wake)
        Posted().notify_all();
    return true;
}

ExecutorHandle Executor::Handle() const { return ExecutorHandle(link_); }

ExecutorHandle ExecutorHandle::OfThisThread()
{
    Executor* executor = Executor::OnThisThread();
    return executor ? executor->Handle() : ExecutorHandle();
}

bool ExecutorHandle::Alive() const
{
    auto link = link_.lock();
    std::lock_guard lock(PostMutex());
    return link && link->executor;
}

bool ExecutorHandle::Post(std::function<void()> action) const
{
    if (!bound_)
        return Executor::Post(std::move(action));
    bool queued = false;
    bool wake = false;
    {
        auto link = link_.lock();
        std::lock_guard lock(PostMutex());
        if (link && link->executor)
            queued = Executor::PushTo(link->executor, Executor::Item{std::move(action), nullptr});
        wake = queued && mainWaiting;
    }
    if (wake)
        Posted().notify_all();
    if (!queued)
    {
        Log::Warning("Work posted to a main thread whose engine is gone is dropped unrun");
        // Destroyed here, outside the lock: what it captured may post in turn.
        action = nullptr;
    }
    return queued;
}

void ExecutorHandle::PostResume(detail::PromiseBase* promise) const
{
    if (!bound_)
        return Executor::PostResume(promise);
    bool queued = false;
    bool wake = false;
    {
        auto link = link_.lock();
        std::lock_guard lock(PostMutex());
        if (link)
            queued = Executor::PushTo(link->executor, Executor::Item{nullptr, promise});
        wake = queued && mainWaiting;
    }
    if (wake)
        Posted().notify_all();
    if (!queued)
        Executor::Orphan(promise);
}

void Executor::Orphan(detail::PromiseBase* promise)
{
    if (OnThisThread())
    {
        promise->Abandon();
        return;
    }
    Log::Warning("A coroutine was resumed after its engine went: it is left for the next main thread to free, "
                 "never freed on this thread");
    std::lock_guard lock(PostMutex());
    Orphans().push_back(promise);
}

size_t Executor::AbandonOrphans()
{
    size_t count = 0;
    for (;;)
    {
        std::vector<detail::PromiseBase*> batch;
        {
            std::lock_guard lock(PostMutex());
            batch.swap(Orphans());
        }
        if (batch.empty())
            return count;
        for (auto* promise : batch)
            promise->Abandon();
        count += batch.size();
    }
}

size_t Executor::OrphanCount()
{
    std::lock_guard lock(PostMutex());
    return Orphans().size();
}

bool Executor::WaitForPosts(std::chrono::steady_clock::time_point deadline)
{
    if (shuttingDown_)
        return false;
    std::unique_lock lock(PostMutex());
    mainWaiting = true;
    bool ready = Posted().wait_until(
        lock, deadline, [this] { return !items_.empty() || expectedAnswers_.load(std::memory_order_acquire) == 0; });
    mainWaiting = false;
    return ready && !items_.empty();
}

ExpectedAnswer::ExpectedAnswer()
{
    Executor::expectedAnswers_.fetch_add(1, std::memory_order_acq_rel);
}

void ExpectedAnswer::Release()
{
    if (!held_.exchange(false, std::memory_order_acq_rel))
        return;
    bool wake = false;
    {
        // Under the lock, so a waiter between its check and its sleep cannot miss the change.
        std::lock_guard lock(PostMutex());
        Executor::expectedAnswers_.fetch_sub(1, std::memory_order_acq_rel);
        wake = mainWaiting;
    }
    if (wake)
        Posted().notify_all();
}

bool Executor::Post(std::function<void()> action)
{
    Item item{std::move(action), nullptr};
    if (Push(std::move(item)))
        return true;
    // Destroyed here, outside the lock: what it captured may post in turn.
    item.action = nullptr;
    return false;
}

void Executor::PostResume(detail::PromiseBase* promise)
{
    if (!Push(Item{nullptr, promise}))
        Orphan(promise);
}

void Executor::Discard(Item& item)
{
    if (item.promise)
        item.promise->Abandon();
    else
        item.action = nullptr;
}

size_t Executor::Drain()
{
    if (!hasItems_.load(std::memory_order_acquire))
        return 0;
    // The spare buffer keeps its room from the last drain, so a steady stream of posts allocates nothing. An item
    // that drains again (a nested frame) finds it empty and takes a new one.
    std::vector<Item> running = std::move(spare_);
    running.clear();
    {
        std::lock_guard lock(PostMutex());
        running.swap(items_);
        hasItems_.store(false, std::memory_order_relaxed);
    }
    for (auto& item : running)
    {
        if (shuttingDown_)
        {
            Discard(item);
            continue;
        }
        if (item.promise)
        {
            item.promise->ResumeOrAbandon();
            continue;
        }
        try
        {
            item.action();
        }
        catch (const std::exception& error)
        {
            Log::Exception(error);
        }
        item.action = nullptr;
    }
    size_t ran = running.size();
    running.clear();
    if (running.capacity() > spare_.capacity())
        spare_ = std::move(running);
    return ran;
}

size_t Executor::PendingCount() const
{
    std::lock_guard lock(PostMutex());
    return items_.size();
}

size_t Executor::AbandonQueued()
{
    size_t count = 0;
    for (;;)
    {
        std::vector<Item> batch;
        {
            std::lock_guard lock(PostMutex());
            batch.swap(items_);
            hasItems_.store(false, std::memory_order_relaxed);
        }
        if (batch.empty())
            return count;
        for (auto& item : batch)
            Discard(item);
        count += batch.size();
    }
}

} // namespace engine
