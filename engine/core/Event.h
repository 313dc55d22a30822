#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{

// A subscription handle; 0 is never handed out.
using SubscriptionId = uint64_t;

// Multicast callback list. Subscribing or unsubscribing while it is raised is safe: a handler added during
// Invoke is called from the next Invoke on, a handler removed during Invoke is not called again.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler)
    {
        SubscriptionId id = ++lastId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id)
    {
        for (auto& entry : handlers_)
        {
            if (entry.id == id)
            {
                entry.id = 0;
                entry.handler = nullptr;
                dirty_ = true;
            }
        }
        if (depth_ == 0)
            Compact();
    }

    void Invoke(Args... args)
    {
        ++depth_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (handlers_[i].id == 0)
                continue;
            Handler handler = handlers_[i].handler; // the list may grow under us
            handler(args...);
        }
        --depth_;
        if (depth_ == 0)
            Compact();
    }

    void Clear()
    {
        for (auto& entry : handlers_)
        {
            entry.id = 0;
            entry.handler = nullptr;
        }
        dirty_ = true;
        if (depth_ == 0)
            Compact();
    }

    size_t Count() const
    {
        size_t n = 0;
        for (auto& entry : handlers_)
            n += entry.id != 0;
        return n;
    }

private:
    struct Entry
    {
        SubscriptionId id;
        Handler handler;
    };

    void Compact()
    {
        if (!dirty_)
            return;
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    SubscriptionId lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine
