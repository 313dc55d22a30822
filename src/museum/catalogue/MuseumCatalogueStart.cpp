/*
 * Loads the museum's configuration caches and publishes them as services, one start task for each
 * cache. A failed load throws before registration, so the service locator does not hand out a
 * cache that failed.
 */
#include "museum/catalogue/MuseumCatalogueStart.h"

#include "framework/GameServices.h"
#include "museum/catalogue/MuseumConfigCaches.h"

#include <stdexcept>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

engine::Task<void> StartMuseumObjectConfigCache()
{
    std::shared_ptr<MuseumObjectConfigCache> cache = co_await MuseumObjectConfigCache::Create();
    // Create returns a cache even when its load failed, so the flag has to be asked.
    if (cache->LoadFailed())
        throw std::runtime_error("the museum object configurations did not load");
    GameServices::RegisterService<MuseumObjectConfigCache>(cache);
}

engine::Task<void> StartMuseumDinoConfigCache()
{
    std::shared_ptr<MuseumDinoConfigCache> cache = co_await MuseumDinoConfigCache::Create();
    if (cache->LoadFailed())
        throw std::runtime_error("the museum dinosaur configurations did not load");
    GameServices::RegisterService<MuseumDinoConfigCache>(cache);
}

} // namespace Cretavale::Museum
