#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace QuillGames::BuildSetuper::Runtime
{

class IDeepLinkService
{
public:
    virtual ~IDeepLinkService() = default;
    // The last deep link; empty when there is none. It comes from outside: check it before acting on it.
    virtual const std::string& Link() const = 0;
    virtual engine::SubscriptionId SubscribeDeepLinkUpdated(std::function<void(const std::string&)> handler) = 0;
    virtual void UnsubscribeDeepLinkUpdated(engine::SubscriptionId id) = 0;
};

} // namespace QuillGames::BuildSetuper::Runtime
