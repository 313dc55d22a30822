#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine
{
namespace detail
{
struct PromiseBase;
}

// The main thread's executor, owned by the engine: every thread hands work to the main thread through it, and
// the engine runs what was posted once per frame, in order. The thread that creates it is the main thread.
//
// When no executor takes work (no engine, or it is gone) nothing ever runs on another thread in its place: a
// posted resumption is abandoned where it was posted (its task ends cancelled, its frame is freed) and a posted
// action is destroyed unrun. During the engine's teardown (Shutdown) the queue is emptied the same way.
class Executor
{
public:
    Executor();
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // The executor of this thread when it is a main thread, else null. Never another thread's.
    static Executor* OnThisThread();
    // True only on the thread of a live executor: false on workers and when no engine exists.
    static bool IsMainThread() { return OnThisThread() != nullptr; }

    // Any thread. True when queued; false when no executor takes work (the action is destroyed, not run).
    static bool Post(std::function<void()> action);
    // Any thread: resumes the coroutine on the main thread at the next drain. With no executor it is abandoned here.
    static void PostResume(detail::PromiseBase* promise);

    // Main thread: runs what was posted before this call; returns how many items ran.
    size_t Drain();
    // Whether anything is posted and not yet drained (a hint: another thread may post at any moment).
    bool HasPosts() const { return hasItems_.load(std::memory_order_acquire); }
    // Main thread: while an ExpectedAnswer is outstanding and nothing is queued, waits (without spinning) until
    // something is posted, no answer is expected any more, or `deadline`. True when there is work to drain.
    bool WaitForPosts(std::chrono::steady_clock::time_point deadline);
    // Answers expected from other threads right now (every executor's).
    static size_t ExpectedAnswers() { return expectedAnswers_.load(std::memory_order_acquire); }
    size_t PendingCount() const;

    // Teardown: from now on this thread abandons what it would resume, and AbandonQueued empties the queue
    // (resumptions abandoned, actions destroyed unrun). Other threads' posts still queue until the executor goes.
    void BeginShutdown() { shuttingDown_ = true; }
    bool ShuttingDown() const { return shuttingDown_; }
    // Returns how many items it abandoned or dropped.
    size_t AbandonQueued();

private:
    friend class ExpectedAnswer;

    struct Item
    {
        std::function<void()> action;
        detail::PromiseBase* promise = nullptr;
    };

    static bool Push(Item&& item);
    static void Discard(Item& item);

    std::vector<Item> items_; // guarded by the process-wide post lock
    std::vector<Item> spare_; // main thread only
    std::atomic<bool> hasItems_{false};
    bool shuttingDown_ = false;
    // Changed under the process-wide post lock, so a waiter between its check and its sleep cannot miss it.
    static inline std::atomic<size_t> expectedAnswers_{0};
    Executor* previous_ = nullptr;
    Executor* previousOnThread_ = nullptr;
};

// An answer another thread will post to the main thread for a coroutine that waits on it (a database read the
// game awaits). While one is outstanding, the frame's drain waits a short while for it instead of leaving it to
// the next frame (Scheduler::RunResumptions). Held by the producer from the request until its answer is posted;
// any thread.
class ExpectedAnswer
{
public:
    ExpectedAnswer();
    ~ExpectedAnswer() { Release(); }
    ExpectedAnswer(const ExpectedAnswer&) = delete;
    ExpectedAnswer& operator=(const ExpectedAnswer&) = delete;

    // The answer was posted (or will never come). Only the first call counts.
    void Release();

private:
    std::atomic<bool> held_{true};
};

} // namespace engine
