/*
 * Keeps the latest deep link and passes each newly activated one to the subscribers. The launch
 * link is only stored, without a notification, so a subscriber has to read Link() to learn of it.
 */
#include "framework/build-setup/DeepLinkService.h"

namespace QuillGames::BuildSetuper::Runtime
{

DeepLinkService::DeepLinkService(std::string launchLink, engine::Event<std::string>& activated)
    : link_(std::move(launchLink)), subscription_(activated.Subscribe([this](std::string link) { OnActivated(link); }))
{
}

DeepLinkService::~DeepLinkService() = default;

engine::SubscriptionId DeepLinkService::SubscribeDeepLinkUpdated(std::function<void(const std::string&)> handler)
{
    return OnDeepLinkUpdated.Subscribe(std::move(handler)).Release();
}

void DeepLinkService::UnsubscribeDeepLinkUpdated(engine::SubscriptionId id) { OnDeepLinkUpdated.Unsubscribe(id); }

void DeepLinkService::OnActivated(const std::string& link)
{
    // Stored before the handlers run, so a handler that reads Link() already sees the new value.
    link_ = link;
    OnDeepLinkUpdated.Invoke(link_);
}

} // namespace QuillGames::BuildSetuper::Runtime
