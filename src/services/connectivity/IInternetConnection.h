#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>

namespace QuillGames
{

// Whether the internet really answers, from a probe every 5 seconds.
class IInternetConnection
{
public:
    virtual ~IInternetConnection() = default;
    virtual engine::SubscriptionId AddOnInternetConnected(std::function<void()> handler) = 0;
    virtual void RemoveOnInternetConnected(engine::SubscriptionId id) = 0;
    virtual engine::SubscriptionId AddOnInternetDisconnected(std::function<void()> handler) = 0;
    virtual void RemoveOnInternetDisconnected(engine::SubscriptionId id) = 0;
    virtual bool IsInternetReachable() = 0;
    virtual bool IsInternetReachableViaMobileData() = 0;
    virtual bool IsInternetReachableViaWiFi() = 0;
    // The last probe's result (false without any network); never starts a probe.
    virtual bool IsInternetAvailable() = 0;
    // A fresh probe's result; false at once without any network.
    virtual engine::Task<bool> IsInternetCurrentlyAvailable() = 0;
};

} // namespace QuillGames
