#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Executor.h"
#include "engine/async/Promise.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine
{

namespace detail
{
// What an awaiting coroutine leaves with the scheduler: its token, and how it ended.
struct WaitBase
{
    WaitBase() = default;
    explicit WaitBase(CancellationToken cancel) : token(std::move(cancel)) {}

    CancellationToken token;
    bool canceled = false;
    std::exception_ptr error;

    void ThrowIfEnded() const
    {
        if (error)
            std::rethrow_exception(error);
        if (canceled)
            throw OperationCanceled();
    }
};
} // namespace detail

// Frame-driven resumption of suspended coroutines. Owned by the engine; main thread only.
class Scheduler
{
public:
    explicit Scheduler(Executor& executor);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The running engine's scheduler; throws when no engine exists.
    static Scheduler& Current();
    static Scheduler* TryCurrent();

    void QueueNextFrame(detail::PromiseBase* promise, detail::WaitBase* wait)
    {
        nextFrame_.push_back(Entry{promise, wait, frame_});
    }
    void QueueEndOfFrame(detail::PromiseBase* promise, detail::WaitBase* wait);
    void QueueDelay(double seconds, bool unscaled, detail::PromiseBase* promise, detail::WaitBase* wait);
    void QueueCondition(std::function<bool()> done, detail::PromiseBase* promise, detail::WaitBase* wait);

    // Frame phases, called by the engine.
    void BeginFrame(int64_t frame, double time, double unscaledTime);
    // Runs the work posted to the executor, again while more was posted meanwhile or an expected answer comes
    // (at most kDrainRounds rounds and kAnswerWait of waiting a frame), then the frames due. A frame with nothing
    // posted, no answer expected and only next-frame waits goes straight to them.
    void RunResumptions()
    {
        if (executor_.HasPosts() || Executor::ExpectedAnswers() != 0) [[unlikely]]
            DrainPosted();
        if (!nextFrame_.empty())
            RunNextFrame();
        if (!delays_.empty())
            RunDelays();
        if (!conditions_.empty())
            RunConditions();
    }
    static constexpr int kDrainRounds = 32;
    static constexpr std::chrono::milliseconds kAnswerWait{4};
    void RunEndOfFrame();

    // Teardown: every waiting frame is abandoned (freed without running; its task ends cancelled). Returns how
    // many there were.
    size_t AbandonAll();

    // Frames waiting on the frame loop, and work posted to the executor.
    size_t PendingCount() const;
    int64_t Frame() const { return frame_; }

private:
    // What every queue keeps: the frame to resume and its wait. Next-frame and end-of-frame waits keep nothing
    // else, so queueing and resuming one copies three words.
    struct Entry
    {
        detail::PromiseBase* promise;
        detail::WaitBase* wait;
        int64_t frame = 0; // next-frame waits: the frame they were queued in
    };
    struct DelayEntry : Entry
    {
        double due = 0;
        bool unscaled = false;
    };
    struct ConditionEntry : Entry
    {
        std::function<bool()> done;
    };

    static bool Dead(const Entry& entry) { return entry.promise->life && !entry.promise->life->alive; }
    static void Resume(const Entry& entry);

    void DrainPosted();
    void RunNextFrame();
    void RunDelays();
    void RunConditions();

    Executor& executor_;
    int64_t frame_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> endOfFrame_;
    std::vector<DelayEntry> delays_;
    std::vector<ConditionEntry> conditions_;
    // The queues' spare buffers, swapped in while a queue runs, so a steady frame allocates nothing.
    std::vector<Entry> scratch_;
    std::vector<Entry> kept_;
    std::vector<Entry> endScratch_;
    std::vector<DelayEntry> delayScratch_;
    std::vector<DelayEntry> delayKept_;
    std::vector<ConditionEntry> conditionScratch_;
    std::vector<ConditionEntry> conditionKept_;
    Scheduler* previous_ = nullptr;
};

} // namespace engine
