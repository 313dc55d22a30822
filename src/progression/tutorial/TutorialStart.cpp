/*
 * Builds the tutorial service from three services that must already be registered, and publishes
 * it once its save has loaded.
 */
#include "progression/tutorial/TutorialStart.h"

#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"
#include "progression/tutorial/InventoryForTutorial.h"
#include "progression/tutorial/TutorialService.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::Tutorial
{

engine::Task<void> StartTutorial()
{
    using ServiceLocator::GameServices;
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    auto remoteConfig = GameServices::GetService<QuillGames::IRemoteConfig>();
    if (!provider || !inventory || !remoteConfig)
        throw std::logic_error("the tutorial needs the game database, the inventory and the remote configuration, "
                               "and one is not registered");
    // A failed load throws out of this co_await, so neither type is registered with a half-built
    // service.
    std::shared_ptr<TutorialService> tutorial = co_await TutorialService::Create(
        std::move(provider), std::make_shared<InventoryForTutorial>(std::move(inventory)), std::move(remoteConfig));
    // Both registrations share one instance, so a part set through TutorialService is the one that
    // ITutorialService's digsite queries answer for.
    GameServices::RegisterService<TutorialService>(tutorial);
    GameServices::RegisterService<ITutorialService>(tutorial);
}

} // namespace Cretavale::Tutorial
