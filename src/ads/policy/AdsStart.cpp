/*
 * Collects the services the ads need from the service locator and awaits the ads manager's
 * initialisation with them. A missing database provider or manager ends the step with an exception
 * before Init is called.
 */
#include "ads/policy/AdsStart.h"

#include "ads/policy/AdsManager.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale
{

engine::Task<void> StartAds()
{
    using ServiceLocator::GameServices;
    auto databaseProvider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!databaseProvider)
        throw std::logic_error("the ads need the game database provider, and none is registered");
    // These two are not tested here, so Init has to cope with a null one.
    auto remoteConfig = GameServices::GetService<QuillGames::IRemoteConfig>();
    auto logger = GameServices::GetService<QuillGames::ILogger>();
    AdsManager* manager = AdsManager::Instance();
    if (!manager)
        throw std::logic_error("the ads manager could not be created");
    co_await manager->Init(std::move(databaseProvider), std::move(remoteConfig), std::move(logger));
}

} // namespace Cretavale
