/*
 * Compares the player's level with the digsites' unlock levels, reading both afresh at each call.
 */
#include "digsite/expedition/ExpeditionManager.h"

#include "balance/GameBalanceManager.h"
#include "framework/GameServices.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"

namespace Cretavale::Expedition
{

int ExpeditionManager::CurrentLevel()
{
    return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel();
}

int ExpeditionManager::GetLastUnlockedDigsite()
{
    auto levels = ServiceLocator::GameServices::GetService<ProgressionTrack::LevelInfosService>();
    const int level = CurrentLevel();
    const int count = static_cast<int>(GameBalanceManager::Digsites().size());
    int last = 0;
    for (int index = 0; index < count; ++index)
    {
        const int unlock = levels ? levels->GetDigsiteUnlockLevel(index) : 1;
        // The walk ends at the first digsite out of reach: at level 6, unlock levels 1, 3, 8, 5
        // give index 1, although the fourth would qualify.
        if (level < unlock)
            break;
        last = index;
    }
    return last;
}

} // namespace Cretavale::Expedition
