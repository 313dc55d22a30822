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
} // namespace

Executor::Executor()
{
    std::lock_guard lock(PostMutex());
    previous_ = current;
    current = this;
    previousOnThread_ = onThisThread;
    onThisThread = this;
}

Executor::~Executor()
{
    shuttingDown_ = true;
    AbandonQueued();
    {
        std::lock_guard lock(PostMutex());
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

bool Executor::Push(Item&& item)
{
    bool wake = false;
    {
        std::lock_guard lock(PostMutex());
        if (!current)
            return false;
        current->items_.push_back(std::move(item));
        current->hasItems_.store(true, std::memory_order_release);
        wake = mainWaiting;
    }
    if (wake)
        Posted().notify_all();
    return true;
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
        promise->Abandon();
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
