#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk
{

// Why a load or a display did not happen.
struct AdErrorInfo
{
    int code = 0;
    std::string message;
};

// What the network says about an ad it served.
struct AdInfo
{
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    // In US dollars; 0 when the network paid nothing.
    double revenue = 0;
};

struct AdReward
{
    std::string label;
    int amount = 0;
};

enum class ConsentDialogState
{
    Unknown,
    Applies,
    DoesNotApply,
};

// Handed over when the network has initialised.
struct AdSdkConfiguration
{
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// An operation of the network that went wrong inside the call.
class AdSdkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A network's callback list. Networks raise their events on any thread, so subscribing, unsubscribing and raising
// are safe from every thread; a handler removed while another thread raises may still run that once. Handlers run
// on the raising thread, outside the lock.
template <class... Args> class SdkEvent
{
public:
    using Handler = std::function<void(const Args&...)>;

    SdkEvent() : core_(std::make_shared<Core>()) {}
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    engine::Subscription Subscribe(Handler handler)
    {
        std::lock_guard lock(core_->mutex);
        engine::SubscriptionId id = ++core_->lastId;
        core_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return engine::Subscription(core_, id);
    }

    void Raise(const Args&... args) const
    {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(core_->mutex);
            for (const auto& entry : core_->handlers)
                handlers.push_back(entry.handler);
        }
        for (const auto& handler : handlers)
            (*handler)(args...);
    }

    size_t Count() const
    {
        std::lock_guard lock(core_->mutex);
        return core_->handlers.size();
    }

private:
    struct Entry
    {
        engine::SubscriptionId id;
        std::shared_ptr<Handler> handler;
    };
    struct Core final : engine::detail::EventCoreBase
    {
        void Remove(engine::SubscriptionId id) override
        {
            std::lock_guard lock(mutex);
            std::erase_if(handlers, [id](const Entry& entry) { return entry.id == id; });
        }
        mutable std::mutex mutex;
        std::vector<Entry> handlers;
        engine::SubscriptionId lastId = 0;
    };

    std::shared_ptr<Core> core_;
};

// The events of one ad format. The first argument of each is the ad unit id.
struct AdFormatEvents
{
    SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    SdkEvent<std::string, AdErrorInfo> OnAdLoadFailedEvent;
    SdkEvent<std::string, AdErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    // Rewarded ads only.
    SdkEvent<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

} // namespace sdk
