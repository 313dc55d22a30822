#include "engine/async/Scheduler.h"

#include "engine/async/Executor.h"
#include "engine/log/Log.h"

#include <chrono>
#include <stdexcept>

namespace engine
{
namespace
{
Scheduler* current = nullptr;
}

Scheduler::Scheduler(Executor& executor) : executor_(executor), previous_(current) { current = this; }

Scheduler::~Scheduler()
{
    if (current == this)
        current = previous_;
}

Scheduler& Scheduler::Current()
{
    if (!current)
        throw std::logic_error("No engine is running: frame waits need an engine");
    return *current;
}

Scheduler* Scheduler::TryCurrent() { return current; }

void Scheduler::QueueEndOfFrame(detail::PromiseBase* promise, detail::WaitBase* wait)
{
    endOfFrame_.push_back(Entry{promise, wait});
}

void Scheduler::QueueDelay(double seconds, bool unscaled, detail::PromiseBase* promise, detail::WaitBase* wait)
{
    delays_.push_back(DelayEntry{{promise, wait}, (unscaled ? unscaledTime_ : time_) + seconds, unscaled});
}

void Scheduler::QueueCondition(std::function<bool()> done, detail::PromiseBase* promise, detail::WaitBase* wait)
{
    conditions_.push_back(ConditionEntry{{promise, wait}, std::move(done)});
}

namespace
{
// The bounds of one frame's draining, shared by every drain of that frame: the drain before the frame waits and
// the ones after them (main thread only).
struct DrainBudget
{
    const Scheduler* scheduler = nullptr;
    int64_t frame = -1;
    int rounds = 0;
    // Time spent waiting for answers; the work the frame does between its waits does not count.
    std::chrono::steady_clock::duration waited{};
};

DrainBudget& CurrentBudget()
{
    static thread_local DrainBudget budget;
    return budget;
}

DrainBudget& BudgetOf(const Scheduler& scheduler, int64_t frame)
{
    DrainBudget& budget = CurrentBudget();
    if (budget.scheduler != &scheduler || budget.frame != frame)
        budget = DrainBudget{&scheduler, frame, 0, {}};
    return budget;
}
} // namespace

void Scheduler::BeginFrame(int64_t frame, double time, double unscaledTime)
{
    frame_ = frame;
    time_ = time;
    unscaledTime_ = unscaledTime;
    CurrentBudget() = DrainBudget{this, frame, 0, {}};
}

void Scheduler::Resume(const Entry& entry)
{
    if (Dead(entry)) [[unlikely]]
    {
        entry.promise->Abandon();
        return;
    }
    if (entry.wait && entry.wait->token.IsCancellationRequested())
        entry.wait->canceled = true;
    entry.promise->handle.resume();
}

void Scheduler::DrainPosted()
{
    // What becomes ready while the posted work runs (an answer that completes a task whose waiter was posted, a
    // worker's reply that arrived meanwhile) runs in this frame too, and an answer another thread is expected to
    // post is waited for a short while; both are bounded over the whole frame (its rounds, and the time it spends
    // waiting) so it still ends when work keeps posting more or an answer never comes.
    DrainBudget& budget = BudgetOf(*this, frame_);
    for (; budget.rounds < kDrainRounds; ++budget.rounds)
    {
        if (executor_.Drain() > 0)
            continue;
        if (Executor::ExpectedAnswers() == 0 || budget.waited >= kAnswerWait)
            break;
        auto start = std::chrono::steady_clock::now();
        bool posted = executor_.WaitForPosts(start + (kAnswerWait - budget.waited));
        budget.waited += std::chrono::steady_clock::now() - start;
        if (!posted)
            break;
    }
}

namespace
{
// A queue's waiting entries, taken in a buffer that keeps its room from the last frame. A resumed coroutine that
// runs a frame of its own (a nested Step) only finds the spare buffer empty and takes a new one.
template <class E> std::vector<E> Spare(std::vector<E>& spare)
{
    std::vector<E> taken = std::move(spare);
    taken.clear();
    return taken;
}

template <class E> std::vector<E> Take(std::vector<E>& queue, std::vector<E>& spare)
{
    std::vector<E> taken = Spare(spare);
    taken.swap(queue);
    return taken;
}

template <class E> void GiveBack(std::vector<E>& taken, std::vector<E>& spare)
{
    taken.clear();
    if (taken.capacity() > spare.capacity())
        spare = std::move(taken);
}

// Entries kept for later go before those queued while the queue ran.
template <class E> void PutBack(std::vector<E>& queue, std::vector<E>& kept)
{
    if (kept.empty())
        return;
    kept.insert(kept.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.swap(kept);
    kept.clear();
}
} // namespace

void Scheduler::RunNextFrame()
{
    // The hottest queue keeps its two buffers as members (no moves of buffers a frame); a frame is not run from
    // inside a resumption.
    if (nextFrame_.empty())
        return;
    scratch_.clear();
    scratch_.swap(nextFrame_);
    for (const auto& entry : scratch_)
    {
        if (entry.frame >= frame_ && !Dead(entry)) [[unlikely]]
            kept_.push_back(entry); // queued during this frame: it waits for the next one
        else
            Resume(entry);
    }
    if (!kept_.empty()) [[unlikely]]
    {
        kept_.insert(kept_.end(), nextFrame_.begin(), nextFrame_.end());
        nextFrame_.swap(kept_);
        kept_.clear();
    }
    // Work these resumptions posted, and a read one of them started and awaits, run within the frame (and its
    // wait) too, instead of a frame later; the same after the delays and the conditions.
    if (executor_.HasPosts() || Executor::ExpectedAnswers() != 0) [[unlikely]]
        DrainPosted();
}

void Scheduler::RunDelays()
{
    if (delays_.empty())
        return;
    auto waiting = Take(delays_, delayScratch_);
    auto kept = Spare(delayKept_);
    for (const auto& entry : waiting)
    {
        double now = entry.unscaled ? unscaledTime_ : time_;
        bool cancelled = entry.wait && entry.wait->token.IsCancellationRequested();
        // A nanosecond of slack absorbs the drift of summed frame times.
        if (Dead(entry) || cancelled || now >= entry.due - 1e-9)
            Resume(entry);
        else
            kept.push_back(entry);
    }
    PutBack(delays_, kept);
    GiveBack(kept, delayKept_);
    GiveBack(waiting, delayScratch_);
    if (executor_.HasPosts() || Executor::ExpectedAnswers() != 0) [[unlikely]]
        DrainPosted();
}

void Scheduler::RunConditions()
{
    if (conditions_.empty())
        return;
    auto waiting = Take(conditions_, conditionScratch_);
    auto kept = Spare(conditionKept_);
    for (auto& entry : waiting)
    {
        if (Dead(entry) || (entry.wait && entry.wait->token.IsCancellationRequested()))
        {
            Resume(entry);
            continue;
        }
        bool done = false;
        try
        {
            done = entry.done();
        }
        catch (...)
        {
            entry.wait->error = std::current_exception();
            done = true;
        }
        if (done)
            Resume(entry);
        else
            kept.push_back(std::move(entry));
    }
    PutBack(conditions_, kept);
    GiveBack(kept, conditionKept_);
    GiveBack(waiting, conditionScratch_);
    if (executor_.HasPosts() || Executor::ExpectedAnswers() != 0) [[unlikely]]
        DrainPosted();
}

void Scheduler::RunEndOfFrame()
{
    if (endOfFrame_.empty())
        return;
    auto waiting = Take(endOfFrame_, endScratch_);
    for (const auto& entry : waiting)
        Resume(entry);
    GiveBack(waiting, endScratch_);
}

size_t Scheduler::AbandonAll()
{
    size_t count = 0;
    // Abandoning one frame may complete a task whose waiter is abandoned in turn; nothing new is queued here
    // because nothing runs.
    auto abandon = [&count](auto& queue) {
        auto waiting = std::move(queue);
        queue.clear();
        for (auto& entry : waiting)
            entry.promise->Abandon();
        count += waiting.size();
    };
    abandon(nextFrame_);
    abandon(endOfFrame_);
    abandon(delays_);
    abandon(conditions_);
    return count;
}

size_t Scheduler::PendingCount() const
{
    return nextFrame_.size() + endOfFrame_.size() + delays_.size() + conditions_.size() + executor_.PendingCount();
}

} // namespace engine
