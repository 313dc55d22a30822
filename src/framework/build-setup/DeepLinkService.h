#pragma once

#include "framework/build-setup/IDeepLinkService.h"

#include <string>

namespace QuillGames::BuildSetuper::Runtime
{

// Holds the link that started the application and each one activated while it runs.
class DeepLinkService final : public IDeepLinkService
{
public:
    // `activated` is the platform's deep-link signal; the service stops listening when either goes.
    DeepLinkService(std::string launchLink, engine::Event<std::string>& activated);
    ~DeepLinkService() override;
    DeepLinkService(const DeepLinkService&) = delete;
    DeepLinkService& operator=(const DeepLinkService&) = delete;

    const std::string& Link() const override { return link_; }
    engine::SubscriptionId SubscribeDeepLinkUpdated(std::function<void(const std::string&)> handler) override;
    void UnsubscribeDeepLinkUpdated(engine::SubscriptionId id) override;

    engine::Event<const std::string&> OnDeepLinkUpdated;

private:
    void OnActivated(const std::string& link);

    std::string link_;
    engine::Subscription subscription_;
};

} // namespace QuillGames::BuildSetuper::Runtime
