/*
 * Answers each request from the current run's services and state instead of caching. The three
 * services come straight from GameServices; the review object is kept as container state, written
 * by SetNativeReview and read by nativeReview.
 */
#include "ql-manager/QLManager.h"

#include "economy/shop/IShop.h"
#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

namespace Cretavale
{

namespace
{
struct QLManagerState
{
    std::weak_ptr<QLNativeReview::INativeReviewObject> nativeReview;
};
} // namespace

std::shared_ptr<QuillGames::IRemoteConfig> QLManager::remoteConfig()
{
    return ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
}

std::shared_ptr<QuillGames::IAnalytics> QLManager::analytics()
{
    return ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
}

std::shared_ptr<QuillGames::Shop::IShop> QLManager::shop()
{
    return ServiceLocator::GameServices::GetService<QuillGames::Shop::IShop>();
}

// Null when there is no current container, when no review object was set in it, or when that
// object is gone. The returned shared pointer keeps the object alive while the caller holds it.
std::shared_ptr<QLNativeReview::INativeReviewObject> QLManager::nativeReview()
{
    auto* container = ServiceLocator::ServiceContainer::Current();
    auto* state = container ? container->FindState<QLManagerState>() : nullptr;
    return state ? state->nativeReview.lock() : nullptr;
}

// Does not extend the object's life, so its owner must keep it; passing null clears the entry.
void QLManager::SetNativeReview(const std::shared_ptr<QLNativeReview::INativeReviewObject>& review)
{
    ServiceLocator::ServiceContainer::Require("QLManager::SetNativeReview").State<QLManagerState>().nativeReview =
        review;
}

} // namespace Cretavale
