/*
 * Collects callbacks and suspended coroutines from any thread under one mutex and runs them in
 * posting order when Drain is called. Both kinds share one queue, so a resumption never overtakes
 * a callback posted before it. Drain swaps the queue out and runs it unlocked, so whatever an item
 * posts waits for the next Drain.
 */
#include "engine/async/MainThreadDispatcher.h"

#include "engine/async/Promise.h"
#include "engine/log/Log.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{
namespace
{
struct Item
{
    std::function<void()> action;
    // When set, the item is a coroutine to resume and action is empty.
    detail::PromiseBase* promise = nullptr;
};

struct Inbox
{
    std::mutex mutex;
    std::vector<Item> items;
    std::vector<Item> running;
};

Inbox& TheInbox()
{
    static Inbox inbox;
    return inbox;
}

std::atomic<bool> hasMainThread{false};
std::thread::id mainThreadId;
} // namespace

void MainThreadDispatcher::Post(std::function<void()> action)
{
    auto& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    inbox.items.push_back({std::move(action), nullptr});
}

void MainThreadDispatcher::PostResume(detail::PromiseBase* promise)
{
    auto& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    inbox.items.push_back({nullptr, promise});
}

bool MainThreadDispatcher::IsMainThread()
{
    // Before an engine exists there is no other thread to hand work to.
    if (!hasMainThread.load(std::memory_order_acquire))
        return true;
    return std::this_thread::get_id() == mainThreadId;
}

void MainThreadDispatcher::SetMainThread()
{
    // The id is written before the release store, so a thread whose acquire load sees true also
    // reads this id.
    mainThreadId = std::this_thread::get_id();
    hasMainThread.store(true, std::memory_order_release);
}

void MainThreadDispatcher::ClearMainThread() { hasMainThread.store(false, std::memory_order_release); }

size_t MainThreadDispatcher::Drain()
{
    auto& inbox = TheInbox();
    auto& running = inbox.running;
    {
        std::lock_guard lock(inbox.mutex);
        if (inbox.items.empty())
            return 0;
        // With 3 items queued, a post made by the second lands in the emptied inbox and Drain
        // still returns 3.
        running.swap(inbox.items);
    }
    size_t count = running.size();
    for (auto& item : running)
    {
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
    }
    running.clear();
    return count;
}

size_t MainThreadDispatcher::PendingCount()
{
    auto& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    return inbox.items.size();
}

void MainThreadDispatcher::Clear()
{
    auto& inbox = TheInbox();
    std::vector<Item> dropped;
    {
        std::lock_guard lock(inbox.mutex);
        // The callbacks are destroyed after the lock is released, so a destructor that posts does
        // not deadlock.
        dropped.swap(inbox.items);
    }
}

} // namespace engine
