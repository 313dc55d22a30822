/*
 * Answers the research's level questions by forwarding them: the current level is asked of the
 * ExperienceManager singleton at each call, so it is never stale, and unlock levels come from the
 * shared table.
 */
#include "progression/levels/ProgressionLevels.h"

#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"

namespace Cretavale::Research
{

ProgressionLevels::ProgressionLevels(std::shared_ptr<const ProgressionTrack::LevelInfosService> levelInfos)
    : levelInfos_(std::move(levelInfos))
{
}

int ProgressionLevels::GetCurrentLevel() const
{
    return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel();
}

int ProgressionLevels::GetFeatureUnlockLevel(const std::string& featureId) const
{
    return levelInfos_->GetFeatureUnlockLevel(featureId);
}

} // namespace Cretavale::Research
