/*
 * Plays a sorted list of child tweens and callbacks from one clock. The Sequence handle builds the
 * list through Place and the callback methods, each of which first asks Editable whether changes
 * are still allowed. Once playing, Render moves from the last rendered time to the new one and
 * RenderAt gives each child its own local time. RewindItems prepares the list for another loop,
 * and kills travel down to the children.
 */
#include "engine/anim/Sequence.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace engine
{
namespace detail
{
namespace
{
constexpr double Slack = 1e-9;
}

void SequenceCore::Add(SequenceItem item)
{
    // The search finds the first item that starts later, so a new item at 1 goes behind existing
    // ones at 1.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double start, const SequenceItem& other) { return start < other.start; });
    items.insert(at, std::move(item));
}

// If a frame goes from 0 to 1 and one tween hands over to the next at 0.3, the list is rendered at
// 0.3 and then at 1. The first tween thus reaches its end before the second captures its start
// value.
void SequenceCore::Render(double position, int loop)
{
    if (position > rendered_ + Slack)
    {
        boundaries_.clear();
        auto within = [&](double at) {
            if (at > rendered_ + Slack && at < position - Slack)
                boundaries_.push_back(at);
        };
        for (const auto& item : items)
        {
            within(item.start);
            // An endless child has no end to stop at.
            if (item.tween && !item.tween->Endless())
                within(item.start + item.tween->delay + item.tween->FullDuration());
        }
        std::sort(boundaries_.begin(), boundaries_.end());
        for (double at : boundaries_)
        {
            // A callback run here may kill the sequence, hence the check after each step.
            RenderAt(at);
            if (killed)
                return;
        }
    }
    RenderAt(position);
    rendered_ = position;
}

void SequenceCore::RenderAt(double position)
{
    for (size_t i = 0; i < items.size() && !killed; ++i)
    {
        SequenceItem& item = items[i];
        if (!item.tween)
        {
            if (!item.fired && position >= item.start - Slack)
            {
                item.fired = true;
                InvokeTweenCallback(item.callback);
            }
            continue;
        }
        TweenCore& child = *item.tween;
        // A finished child is not rendered again, so it cannot overwrite a later tween of the same
        // value.
        if (child.killed || child.completed)
            continue;
        if (!child.LinkAlive())
        {
            child.killed = true;
            continue;
        }
        // The child's delay is taken off here because nested tweens are driven through Goto, not
        // Advance. At position 2, a child with start 1 and delay 0.25 is at 0.75.
        double local = position - item.start - child.delay;
        if (local < -Slack)
            continue;
        child.elapsed = std::clamp(local, 0.0, child.FullDuration());
        try
        {
            child.Goto(child.elapsed);
        }
        catch (const std::exception& error)
        {
            // One broken step does not stop the rest of the timeline.
            Log::Exception(std::string("Tween in a sequence failed and was killed: ") + error.what());
            child.killed = true;
        }
    }
}

// Clears progress and the fired flags so that callbacks run again in the next loop. The started
// flag stays set, so Goto does not repeat Startup and children keep the start values of their
// first run. Killed children stay dead.
void SequenceCore::RewindItems()
{
    rendered_ = 0;
    // Latest first, so that where two tweens share a value the earlier one's start value stays.
    for (auto item = items.rbegin(); item != items.rend(); ++item)
    {
        item->fired = false;
        if (!item->tween)
            continue;
        TweenCore& child = *item->tween;
        child.elapsed = 0;
        child.completedLoops = 0;
        child.completed = false;
        if (child.started && !child.killed && child.LinkAlive())
            child.RenderStart();
    }
}

void SequenceCore::OnKilled()
{
    for (auto& item : items)
    {
        if (item.tween && !item.tween->killed)
        {
            // Sets the flag and calls OnKilled directly, which carries the kill into nested
            // sequences without running the children's onKill callbacks.
            item.tween->killed = true;
            item.tween->OnKilled();
        }
    }
}

int SequenceCore::KillNested(const void* what)
{
    int count = 0;
    for (auto& item : items)
    {
        if (!item.tween || item.tween->killed)
            continue;
        if (item.tween->target == what)
        {
            // Whatever is nested inside this child dies with it and is not counted separately.
            item.tween->Kill(false);
            ++count;
        }
        else
        {
            count += item.tween->KillNested(what);
        }
    }
    return count;
}

bool SequenceCore::Animates(const void* what) const
{
    if (target == what)
        return true;
    return std::any_of(items.begin(), items.end(),
                       [what](const SequenceItem& item)
                       { return item.tween && !item.tween->killed && item.tween->Animates(what); });
}
} // namespace detail

// Returns null when the sequence may not be changed. An empty handle is ignored without a log
// entry; a started, killed or nested sequence logs an error.
detail::SequenceCore* Sequence::Editable(const char* operation) const
{
    auto* core = static_cast<detail::SequenceCore*>(core_.get());
    if (!core)
        return nullptr;
    if (core->started || core->killed || core->parent)
    {
        Log::Error(std::string("Sequence.") + operation +
                   ": a sequence that has started, been killed or been nested "
                   "cannot be changed");
        return nullptr;
    }
    return core;
}

Sequence& Sequence::Place(double start, const Tween& tween, const char* operation)
{
    auto* core = Editable(operation);
    if (!core)
        return *this;
    const auto& child = tween.Core();
    if (!child || child.get() == core || child->killed || child->started || child->parent)
    {
        Log::Error(std::string("Sequence.") + operation +
                   ": only a new tween that is not in another sequence can be added");
        return *this;
    }
    if (child->Endless())
    {
        Log::Warning(std::string("Sequence.") + operation + ": an endless tween plays one loop inside a sequence");
        // Has to happen before the duration is computed below, since an endless child with a
        // length would make the whole sequence infinite.
        child->loops = 1;
    }
    // The parent mark stops the child from being added twice and makes Rewind and Restart on its
    // own handle do nothing.
    child->parent = core;
    core->lastTweenStart = start;
    // Grows the timeline but never shortens it. A child at 2 with delay 0.5 and three loops of 1 s
    // ends at 5.5.
    core->duration = std::max(core->duration, start + child->delay + child->FullDuration());
    core->Add({start, child, nullptr, false});
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type)
{
    if (type == LoopType::Yoyo)
        Log::Warning("Sequence.SetLoops: sequences loop by restarting; Yoyo plays as Restart");
    return TweenSettings<Sequence>::SetLoops(loops, LoopType::Restart);
}

Sequence& Sequence::Append(const Tween& tween)
{
    // Falls back to 0 for an empty handle, which Place then ignores.
    double end = core_ ? core_->duration : 0;
    return Place(end, tween, "Append");
}

Sequence& Sequence::Join(const Tween& tween)
{
    auto* core = static_cast<detail::SequenceCore*>(core_.get());
    return Place(core ? core->lastTweenStart : 0, tween, "Join");
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween)
{
    return Place(std::max(0.0f, atPosition), tween, "Insert");
}

Sequence& Sequence::AppendInterval(float interval)
{
    if (auto* core = Editable("AppendInterval"))
        core->duration += std::max(0.0f, interval);
    return *this;
}

Sequence& Sequence::PrependInterval(float interval)
{
    auto* core = Editable("PrependInterval");
    if (!core || interval <= 0)
        return *this;
    for (auto& item : core->items)
        item.start += interval;
    // Shifted along with the items, so a later Join still lines up with the tween added last.
    core->lastTweenStart += interval;
    core->duration += interval;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (auto* core = Editable("AppendCallback"))
        core->Add({core->duration, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback)
{
    if (auto* core = Editable("InsertCallback"))
    {
        double start = std::max(0.0f, atPosition);
        // Extends the timeline to the callback's time, or playback would end before reaching it.
        core->duration = std::max(core->duration, start);
        core->Add({start, nullptr, std::move(callback), false});
    }
    return *this;
}

} // namespace engine
