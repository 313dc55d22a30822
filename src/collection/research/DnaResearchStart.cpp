/*
 * Brings up the DNA research service from services that must already be registered. It collects
 * its dependencies, creates the service over them, registers it, and finishes when the service's
 * own initialisation has finished.
 */
#include "collection/research/DnaResearchStart.h"

#include "collection/research/DnaResearchService.h"
#include "collection/research/ResearchSeams.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Research
{

using ServiceLocator::GameServices;

engine::Task<void> StartDnaResearch()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>();
    // The player's levels, as the level table's start registered them (the progression's ProgressionLevels).
    auto levels = GameServices::GetService<IPlayerLevels>();
    // The level table is not optional here. Any one missing dependency stops the start before a
    // service is created or registered.
    if (!provider || !upgrades || !levels)
        throw std::logic_error("the DNA research needs the game database, the dinosaur upgrades and the level table");
    std::shared_ptr<DnaResearchService> service =
        co_await DnaResearchService::Create(std::move(provider), nullptr, std::move(upgrades), std::move(levels));
    GameServices::RegisterService<DnaResearchService>(service);
    engine::Task<void> initialized = service->Initialized();
    // The coroutine gives up its own reference before it waits, so its suspended frame does not
    // hold the service.
    service.reset();
    co_await initialized;
}

} // namespace Cretavale::Research
