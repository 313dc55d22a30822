#pragma once

#include "engine/log/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui
{

using ListenerId = uint64_t;

// A widget's event (a button's onClick, a slider's onValueChanged). Listeners set up by the object's builder
// are persistent: RemoveAllListeners, which code calls to drop what it added, keeps them. Listeners added in
// code are removed by the id AddListener returns, or all those added with one owner key at once. Persistent
// listeners run first, then the others in the order they were added. A listener that throws is logged and
// the rest still run. Adding or removing listeners while the event runs is safe (an added one runs from the
// next invocation on).
template <class... Args> class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr, false); }
    // `owner` is only a key for RemoveListeners(owner).
    ListenerId AddListener(const void* owner, Listener listener) { return Add(std::move(listener), owner, false); }
    ListenerId AddPersistentListener(Listener listener) { return Add(std::move(listener), nullptr, true); }

    void RemoveListener(ListenerId id)
    {
        for (auto& entry : entries_)
            if (entry.id == id)
                Drop(entry);
        Compact();
    }
    void RemoveListeners(const void* owner)
    {
        if (!owner)
            return;
        for (auto& entry : entries_)
            if (entry.owner == owner && !entry.persistent)
                Drop(entry);
        Compact();
    }
    // Drops the listeners added in code; persistent ones stay.
    void RemoveAllListeners()
    {
        for (auto& entry : entries_)
            if (!entry.persistent)
                Drop(entry);
        Compact();
    }
    // Drops the persistent ones as well (a builder that rebuilds its wiring).
    void RemoveAllListenersIncludingPersistent()
    {
        for (auto& entry : entries_)
            Drop(entry);
        Compact();
    }

    size_t GetPersistentEventCount() const { return Count(true); }
    size_t GetRuntimeEventCount() const { return Count(false); }
    size_t ListenerCount() const { return Count(true) + Count(false); }

    void Invoke(Args... args)
    {
        ++depth_;
        size_t count = entries_.size();
        for (int pass = 0; pass < 2; ++pass)
        {
            bool persistentPass = pass == 0;
            for (size_t i = 0; i < count && i < entries_.size(); ++i)
            {
                if (entries_[i].id == 0 || entries_[i].persistent != persistentPass)
                    continue;
                Listener listener = entries_[i].listener;
                try
                {
                    listener(args...);
                }
                catch (const std::exception& error)
                {
                    Log::Exception(error, "ui");
                }
                catch (...)
                {
                    Log::Error("A UI event listener threw a non-standard exception", "ui");
                }
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Entry
    {
        ListenerId id;
        Listener listener;
        const void* owner;
        bool persistent;
    };

    ListenerId Add(Listener listener, const void* owner, bool persistent)
    {
        if (!listener)
            return 0;
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::move(listener), owner, persistent});
        return id;
    }
    void Drop(Entry& entry)
    {
        entry.id = 0;
        entry.listener = nullptr;
        dirty_ = true;
    }
    void Compact()
    {
        if (!dirty_ || depth_ > 0)
            return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }
    size_t Count(bool persistent) const
    {
        size_t n = 0;
        for (auto& entry : entries_)
            n += entry.id != 0 && entry.persistent == persistent;
        return n;
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine::ui
