/*
 * Brings the collections up in dependency order: the reward save is loaded and registered first,
 * then the service is built and registered.
 */
#include "collection/collections/CollectionStart.h"

#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Collection
{

using ServiceLocator::GameServices;

engine::Task<void> StartCollections()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    // Checked before anything is loaded, so a failed start here registers neither service.
    if (!provider || !inventory)
        throw std::logic_error("the collections need the game database and the inventory");
    std::shared_ptr<CollectionSave> save = co_await CollectionSave::Create(provider);
    // Registered before the service exists, because CollectionService finds this save through
    // GameServices whenever it checks for rewards.
    GameServices::RegisterService<CollectionSave>(save);
    save.reset();
    std::shared_ptr<CollectionService> service =
        co_await CollectionService::Create(std::move(inventory), std::move(provider));
    GameServices::RegisterService<CollectionService>(service);
}

} // namespace Cretavale::Collection
