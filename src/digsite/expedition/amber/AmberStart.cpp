/*
 * Builds the amber service at start and registers that one instance under two types, then
 * registers a digsite source that wraps it.
 */
#include "digsite/expedition/amber/AmberStart.h"

#include "database/IDatabaseProvider.h"
#include "digsite/expedition/amber/AmberDigsiteSource.h"
#include "digsite/expedition/amber/AmberService.h"
#include "framework/GameServices.h"
#include "progression/levels/LevelInfosService.h"

#include <stdexcept>

namespace Cretavale::AmberSystem
{

using ServiceLocator::GameServices;

engine::Task<void> StartAmber()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto levels = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    if (!provider || !levels)
        throw std::logic_error("amber needs the game database and the level table");
    // Registration waits until the saves are loaded, so other code cannot fetch a half-loaded
    // service, and a failed load registers nothing.
    std::shared_ptr<AmberService> service = co_await AmberService::NewAsync(std::move(provider), std::move(levels));
    GameServices::RegisterService<AmberService>(service);
    GameServices::RegisterService<Lab::IAmberAnalysisRecord>(service);
    GameServices::RegisterService<Digsite::IDigsiteAmberSource>(std::make_shared<AmberDigsiteSource>(service));
}

} // namespace Cretavale::AmberSystem
