/*
 * Forwards each request to the service locator at the moment of the call, so a caller that keeps
 * the returned pointer holds on to that object, while a new call sees what is registered then.
 */
#include "screens/QLManager.h"

#include "framework/GameServices.h"
#include "economy/shop/IShop.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

namespace Cretavale
{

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

} // namespace Cretavale
