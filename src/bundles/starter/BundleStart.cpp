/*
 * Brings the offer system up once at start and publishes it to the rest of the game. The services
 * it uses are looked up here, so they must be registered beforehand; only a missing database stops
 * the start with an exception.
 */
#include "bundles/starter/BundleStart.h"

#include "bundles/BundlePicker.h"
#include "bundles/BundleService.h"
#include "bundles/starter/BundleFactory.h"
#include "bundles/starter/BundleIds.h"
#include "bundles/starter/BundleRewards.h"
#include "bundles/starter/StarterBundleAnalytics.h"
#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"
#include "framework/logging/ILogger.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::Bundles
{

using namespace QuillGames::OfferBundles;
using ServiceLocator::GameServices;

engine::Task<void> StartBundles()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the bundles need the game database, and none is registered");
    // Must precede the building of the bundles: they read the no-ads flag to choose between that
    // reward and hard currency, so a later repair would offer no ads to a player who already has
    // them.
    RestoreNoAdsGrant();
    auto factory = std::make_shared<BundleFactory>(GameServices::GetService<QuillGames::IRemoteConfig>(),
                                                   GameServices::GetService<QuillGames::IAnalytics>(),
                                                   GameServices::GetService<Inventory::InventoryService>());
    auto logger = GameServices::GetService<QuillGames::ILogger>();
    std::shared_ptr<BundleService> service = co_await BundleService::Create(factory, std::move(provider), logger);
    // Registered after the await, so nothing can look up a service still being created.
    GameServices::RegisterService<BundleService>(service);
    GameServices::RegisterService<IBundleService>(service);
    // The same STARTER() call keys the factory's map, so the priority matches the bundle.
    BundlePriorities priorities = {{BundleIds::STARTER(), 0}};
    GameServices::RegisterService<IBundlePicker>(BundlePicker_ActiveHighestPriority::Create(
        service, std::move(priorities), &StarterBundleAnalytics::SendActivatedAnalytics));
}

} // namespace Cretavale::Bundles
