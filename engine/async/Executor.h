#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{
namespace detail
{
struct PromiseBase;
struct ExecutorLink;
} // namespace detail

class ExecutorHandle;

// The main thread's executor, owned by the engine: every thread hands work to the main thread through it, and
// the engine runs what was posted once per frame, in order. The thread that creates it is the main thread.
//
// A worker posts through an ExecutorHandle it was given on the main thread (a task's waiters carry theirs), so
// its work reaches that executor or none, never a later engine's. When no executor takes work (no engine, or it
// is gone) nothing ever runs on another thread in its place: a posted action is destroyed unrun, and a posted
// resumption is never freed on a worker: it waits, logged, for the next main thread (the next executor made
// abandons it there: its task ends cancelled, its frame is freed). During the engine's teardown (Shutdown) the
// queue is emptied on the main thread the same way.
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

    // Any thread, to the newest live executor. True when queued; false when no executor takes work (the action
    // is destroyed, not run).
    static bool Post(std::function<void()> action);
    // Any thread: resumes the coroutine on the main thread at the next drain. With no executor it waits for the
    // next main thread (above); on a main thread it is abandoned at once.
    static void PostResume(detail::PromiseBase* promise);

    // A weak reference to this executor, for a worker to post through.
    ExecutorHandle Handle() const;
    // Resumptions posted when no executor took them, waiting to be abandoned on a main thread.
    static size_t OrphanCount();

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

    friend class ExecutorHandle;
    static bool Push(Item&& item);
    static bool PushTo(Executor* executor, Item&& item); // under the post lock
    static void Discard(Item& item);
    // Off a main thread: keeps the resumption for the next main thread; on one: abandons it here.
    static void Orphan(detail::PromiseBase* promise);
    static size_t AbandonOrphans();

    std::vector<Item> items_; // guarded by the process-wide post lock
    std::vector<Item> spare_; // main thread only
    std::atomic<bool> hasItems_{false};
    bool shuttingDown_ = false;
    // Changed under the process-wide post lock, so a waiter between its check and its sleep cannot miss it.
    static inline std::atomic<size_t> expectedAnswers_{0};
    Executor* previous_ = nullptr;
    Executor* previousOnThread_ = nullptr;
    std::shared_ptr<detail::ExecutorLink> link_;
};

// What a worker holds to post to one main thread: it reaches that thread's executor while it lives. Once the
// executor is gone a post does nothing but log: an action is destroyed unrun, a resumption waits for the next
// main thread (Executor). An empty handle (taken where no executor was) posts as Executor::Post does. Copyable;
// any thread.
class ExecutorHandle
{
public:
    ExecutorHandle() = default;
    // The executor of this thread, when it is a main thread; else an empty handle.
    static ExecutorHandle OfThisThread();

    // True when queued; false (logged) when the executor is gone.
    bool Post(std::function<void()> action) const;
    void PostResume(detail::PromiseBase* promise) const;
    // The executor still takes work (it may go right after the answer).
    bool Alive() const;
    // Taken from an executor (which may be gone since); false for an empty handle.
    bool Bound() const { return bound_; }

private:
    friend class Executor;
    explicit ExecutorHandle(std::weak_ptr<detail::ExecutorLink> link) : link_(std::move(link)), bound_(true) {}

    std::weak_ptr<detail::ExecutorLink> link_;
    bool bound_ = false;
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
