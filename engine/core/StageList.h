#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine
{

class Behaviour;

namespace detail
{

// The behaviours one stage of the frame calls, in the order they were registered with the engine. A behaviour
// joins when it is enabled and leaves when it is disabled or destroyed, so a frame visits only the behaviours
// that take part in the stage. Leaving only blanks the entry (the stage may be running); Compact closes the gaps
// between frames.
class StageList
{
public:
    void Add(Behaviour* behaviour, uint64_t order)
    {
        auto at = Find(order);
        if (at != entries_.end() && at->order == order)
        {
            if (!at->behaviour)
                --gaps_;
            at->behaviour = behaviour;
            return;
        }
        entries_.insert(at, Entry{order, behaviour});
        ++version_;
    }

    void Remove(const Behaviour* behaviour, uint64_t order)
    {
        auto at = Find(order);
        if (at != entries_.end() && at->order == order && at->behaviour == behaviour)
        {
            at->behaviour = nullptr;
            ++gaps_;
        }
    }

    void Compact()
    {
        if (gaps_ == 0)
            return;
        std::erase_if(entries_, [](const Entry& entry) { return entry.behaviour == nullptr; });
        gaps_ = 0;
        ++version_;
    }

    // Calls `visit` on each behaviour registered before `limit`, in order. A behaviour that joins during the run
    // is visited in its place when that place is still ahead; one that leaves is not visited any more.
    template <class F> void Run(uint64_t limit, F&& visit)
    {
        for (size_t i = 0; i < entries_.size();)
        {
            Entry entry = entries_[i];
            if (entry.order >= limit)
                return;
            uint64_t version = version_;
            if (entry.behaviour)
                visit(entry.behaviour);
            if (version != version_)
                i = static_cast<size_t>(Find(entry.order + 1) - entries_.begin());
            else
                ++i;
        }
    }

    size_t Size() const { return entries_.size() - gaps_; }
    void Clear()
    {
        entries_.clear();
        gaps_ = 0;
        ++version_;
    }

private:
    struct Entry
    {
        uint64_t order;
        Behaviour* behaviour;
    };

    std::vector<Entry>::iterator Find(uint64_t order)
    {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& entry, uint64_t wanted) { return entry.order < wanted; });
    }

    std::vector<Entry> entries_;
    size_t gaps_ = 0;
    uint64_t version_ = 0;
};

} // namespace detail
} // namespace engine
