/*
 * Runs two start steps joined through GameServices: the first registers the dinosaur
 * configurations once they have loaded, and the second, which must come later, fetches them with
 * the inventory and hands both to the fossil manager.
 */
#include "collection/catalogue/CatalogueStart.h"

#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Catalogue
{

using ServiceLocator::GameServices;

engine::Task<void> StartDinosaurConfigCache()
{
    std::shared_ptr<DinosaurConfigCache> cache = co_await DinosaurConfigCache::Create();
    if (cache->LoadFailed())
        throw std::runtime_error("the dinosaur configurations did not load");
    GameServices::RegisterService<DinosaurConfigCache>(cache);
}

// Not a coroutine, so a missing service throws straight from the call and not through the returned
// task.
engine::Task<void> StartFossilManager()
{
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    auto cache = GameServices::GetService<DinosaurConfigCache>();
    if (!inventory || !cache)
        throw std::logic_error("the fossil manager needs the inventory and the dinosaur configurations");
    DinossaurFossilManager::Instance()->Initialize(std::move(inventory), std::move(cache));
    return engine::CompletedTask();
}

} // namespace Cretavale::Catalogue
