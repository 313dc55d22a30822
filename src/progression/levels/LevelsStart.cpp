/*
 * Three start steps of the level progression: build and register the level table, compare it with
 * the balance data, and initialise the experience. They are linked through the service registry,
 * where the second step finds the table that the first one put there, so their order matters. None
 * of them waits for anything; they are coroutines only in form.
 */
#include "progression/levels/LevelsStart.h"

#include "balance/GameBalanceManager.h"
#include "collection/collections/CollectionService.h"
#include "framework/GameServices.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelFeatures.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/levels/ProgressionLevels.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::ProgressionTrack
{

engine::Task<void> StartLevelInfos()
{
    auto remoteConfig = ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
    auto collections = ServiceLocator::GameServices::GetService<Collection::CollectionService>();
    // Both are checked before anything is built, so a failed start leaves no level table
    // registered.
    if (!remoteConfig || !collections)
        throw std::logic_error("the level table needs the remote configuration and the collections, and one is not "
                               "registered");
    // The registry and the research adapter share this one instance, so both answer from the same
    // table.
    auto levelInfos = std::make_shared<LevelInfosService>(*remoteConfig, collections->DigsiteToUnlock());
    ServiceLocator::GameServices::RegisterService<LevelInfosService>(levelInfos);
    // The player's levels as the DNA research reads them (its seam, below the progression).
    ServiceLocator::GameServices::RegisterService<Research::IPlayerLevels>(
        std::make_shared<Research::ProgressionLevels>(levelInfos));
    co_return;
}

engine::Task<void> CheckLevelTableContent()
{
    auto levels = ServiceLocator::GameServices::GetService<LevelInfosService>();
    if (!levels)
        throw std::logic_error("the level table is not registered");
    GameConstantsBalance constants = GameBalanceManager::GameConstants();
    // Rooms are counted by their unlock costs: five entries in museumUnlockCost mean five rooms to
    // look for.
    levels->ReportMissingContent(static_cast<int>(GameBalanceManager::Digsites().size()),
                                 static_cast<int>(constants.museumUnlockCost.size()), LevelGatedFeatures);
    co_return;
}

engine::Task<void> StartExperience()
{
    ExperienceManager::Instance()->Init();
    co_return;
}

} // namespace Cretavale::ProgressionTrack
