#include "engine/async/Scheduler.h"

#include "engine/async/Executor.h"
#include "engine/log/Log.h"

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

void Scheduler::QueueNextFrame(detail::PromiseBase* promise, detail::WaitBase* wait)
{
    Entry entry{promise, wait};
    entry.frame = frame_;
    nextFrame_.push_back(std::move(entry));
}

void Scheduler::QueueEndOfFrame(detail::PromiseBase* promise, detail::WaitBase* wait)
{
    endOfFrame_.push_back(Entry{promise, wait});
}

void Scheduler::QueueDelay(double seconds, bool unscaled, detail::PromiseBase* promise, detail::WaitBase* wait)
{
    Entry entry{promise, wait};
    entry.due = (unscaled ? unscaledTime_ : time_) + seconds;
    entry.unscaled = unscaled;
    delays_.push_back(std::move(entry));
}

void Scheduler::QueueCondition(std::function<bool()> done, detail::PromiseBase* promise, detail::WaitBase* wait)
{
    Entry entry{promise, wait};
    entry.done = std::move(done);
    conditions_.push_back(std::move(entry));
}

void Scheduler::BeginFrame(int64_t frame, double time, double unscaledTime)
{
    frame_ = frame;
    time_ = time;
    unscaledTime_ = unscaledTime;
}

void Scheduler::Resume(Entry& entry)
{
    if (Dead(entry))
    {
        entry.promise->Abandon();
        return;
    }
    if (entry.wait && entry.wait->token.IsCancellationRequested())
        entry.wait->canceled = true;
    entry.promise->ResumeOrAbandon();
}

void Scheduler::RunResumptions()
{
    executor_.Drain();
    RunNextFrame();
    RunDelays();
    RunConditions();
}

void Scheduler::RunNextFrame()
{
    if (nextFrame_.empty())
        return;
    scratch_.clear();
    scratch_.swap(nextFrame_);
    kept_.clear();
    for (auto& entry : scratch_)
    {
        if (entry.frame >= frame_ && !Dead(entry))
            kept_.push_back(entry); // queued during this frame: it waits for the next one
        else
            Resume(entry);
    }
    if (!kept_.empty())
    {
        kept_.insert(kept_.end(), nextFrame_.begin(), nextFrame_.end());
        nextFrame_.swap(kept_);
    }
}

void Scheduler::RunDelays()
{
    if (delays_.empty())
        return;
    std::vector<Entry> waiting;
    waiting.swap(delays_);
    std::vector<Entry> still;
    for (auto& entry : waiting)
    {
        double now = entry.unscaled ? unscaledTime_ : time_;
        bool cancelled = entry.wait && entry.wait->token.IsCancellationRequested();
        // A nanosecond of slack absorbs the drift of summed frame times.
        if (Dead(entry) || cancelled || now >= entry.due - 1e-9)
            Resume(entry);
        else
            still.push_back(std::move(entry));
    }
    still.insert(still.end(), std::make_move_iterator(delays_.begin()), std::make_move_iterator(delays_.end()));
    delays_.swap(still);
}

void Scheduler::RunConditions()
{
    if (conditions_.empty())
        return;
    std::vector<Entry> waiting;
    waiting.swap(conditions_);
    std::vector<Entry> still;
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
            still.push_back(std::move(entry));
    }
    still.insert(still.end(), std::make_move_iterator(conditions_.begin()),
                 std::make_move_iterator(conditions_.end()));
    conditions_.swap(still);
}

void Scheduler::RunEndOfFrame()
{
    if (endOfFrame_.empty())
        return;
    std::vector<Entry> waiting;
    waiting.swap(endOfFrame_);
    for (auto& entry : waiting)
        Resume(entry);
}

size_t Scheduler::AbandonAll()
{
    size_t count = 0;
    for (auto* queue : {&nextFrame_, &endOfFrame_, &delays_, &conditions_})
    {
        // Abandoning one frame may complete a task whose waiter is abandoned in turn; nothing new is queued here
        // because nothing runs.
        std::vector<Entry> waiting;
        waiting.swap(*queue);
        for (auto& entry : waiting)
            entry.promise->Abandon();
        count += waiting.size();
    }
    return count;
}

size_t Scheduler::PendingCount() const
{
    return nextFrame_.size() + endOfFrame_.size() + delays_.size() + conditions_.size() + executor_.PendingCount();
}

} // namespace engine
