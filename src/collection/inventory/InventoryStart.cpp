/*
 * Creates the inventory service from the registered database provider and publishes it for the
 * rest of the game; without a provider it throws.
 */
#include "collection/inventory/InventoryStart.h"

#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Inventory
{

engine::Task<void> StartInventory()
{
    auto provider = ServiceLocator::GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the inventory needs the game database, and none is registered");
    std::shared_ptr<InventoryService> inventory = co_await InventoryService::Create(std::move(provider));
    // Registered only once creation has finished, so an exception from Create leaves no service
    // registered.
    ServiceLocator::GameServices::RegisterService<InventoryService>(inventory);
}

} // namespace Cretavale::Inventory
