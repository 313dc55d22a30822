/*
 * Creates the upgrade service over the game database, registers the one object under two types and
 * waits for its initialisation.
 */
#include "collection/upgrades/UpgradesStart.h"

#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Upgrades
{

using ServiceLocator::GameServices;

engine::Task<void> StartDinoUpgrades()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    // The configuration cache is only checked for here, not handed on. The service is created
    // without a lookup, so it finds the registered cache itself at each query.
    if (!provider || !GameServices::GetService<Catalogue::DinosaurConfigCache>())
        throw std::logic_error("the dinosaur upgrades need the game database and the dinosaur configurations");
    std::shared_ptr<DinoUpgradeService> service = co_await DinoUpgradeService::Create(std::move(provider));
    GameServices::RegisterService<DinoUpgradeService>(service);
    GameServices::RegisterService<Catalogue::IDinoUpgradeService>(service);
    engine::Task<void> initialized = service->Initialized();
    // Dropped before the wait so that the suspended coroutine holds no reference of its own.
    service.reset();
    co_await initialized;
}

} // namespace Cretavale::Upgrades
