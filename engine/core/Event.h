#pragma once

#include "engine/log/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

// The number of one subscription; 0 is never handed out.
using SubscriptionId = uint64_t;

namespace detail
{
struct EventCoreBase
{
    virtual ~EventCoreBase() = default;
    virtual void Remove(SubscriptionId id) = 0;
};
} // namespace detail

// A handler's place on an event: it unsubscribes when it goes (or on Reset). Safe when the event went first.
// Move-only; a moved-from or default subscription holds nothing.
class [[nodiscard]] Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, SubscriptionId id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now.
    void Reset()
    {
        if (id_ == 0)
            return;
        if (auto core = core_.lock())
            core->Remove(id_);
        id_ = 0;
        core_.reset();
    }
    // Still subscribed to an event that is still there.
    bool Active() const { return id_ != 0 && !core_.expired(); }
    SubscriptionId Id() const { return id_; }
    // Leaves the handler subscribed for the event's whole life and returns its number, for interfaces that hand
    // out numbers (their Remove calls Event::Unsubscribe).
    SubscriptionId Release()
    {
        core_.reset();
        return std::exchange(id_, 0);
    }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    SubscriptionId id_ = 0;
};

namespace detail
{
// A handler that throws is logged; the raise goes on with the next one.
inline void LogFailedHandler(const std::exception* error)
{
    Log::Exception(std::string("An event handler failed: ") + (error ? error->what() : "an unknown error"));
}
} // namespace detail

// Multicast callback list; main thread only. Subscribing or unsubscribing while it is raised is safe: a handler
// added during Invoke is called from the next Invoke on, a handler removed during Invoke is not called again, and
// a handler may destroy the event's owner. Handlers are isolated: one that throws is logged, and the others, and
// later raises, still run. A copy starts with no handlers.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) = delete;

    // The handler stays subscribed while the returned subscription lives.
    Subscription Subscribe(Handler handler)
    {
        SubscriptionId id = ++core_->lastId;
        core_->handlers.push_back({id, std::move(handler)});
        return Subscription(core_, id);
    }

    void Unsubscribe(SubscriptionId id) { core_->Remove(id); }

    void Invoke(Args... args)
    {
        auto core = core_; // a handler may destroy this event
        ++core->depth;
        size_t count = core->handlers.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (core->handlers[i].id == 0)
                continue;
            Handler handler = core->handlers[i].handler; // the list may grow under us
            try
            {
                handler(args...);
            }
            catch (const std::exception& error)
            {
                detail::LogFailedHandler(&error);
            }
            catch (...)
            {
                detail::LogFailedHandler(nullptr);
            }
        }
        --core->depth;
        if (core->depth == 0)
            core->Compact();
    }

    void Clear()
    {
        for (auto& entry : core_->handlers)
        {
            entry.id = 0;
            entry.handler = nullptr;
        }
        core_->dirty = true;
        if (core_->depth == 0)
            core_->Compact();
    }

    size_t Count() const
    {
        size_t n = 0;
        for (auto& entry : core_->handlers)
            n += entry.id != 0;
        return n;
    }

private:
    struct Entry
    {
        SubscriptionId id;
        Handler handler;
    };

    struct Core final : detail::EventCoreBase
    {
        void Remove(SubscriptionId id) override
        {
            if (id == 0)
                return;
            for (auto& entry : handlers)
            {
                if (entry.id == id)
                {
                    entry.id = 0;
                    entry.handler = nullptr;
                    dirty = true;
                }
            }
            if (depth == 0)
                Compact();
        }
        void Compact()
        {
            if (!dirty)
                return;
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
            dirty = false;
        }

        std::vector<Entry> handlers;
        SubscriptionId lastId = 0;
        int depth = 0;
        bool dirty = false;
    };

    std::shared_ptr<Core> core_;
};

} // namespace engine
