#pragma once

#include "engine/async/Task.h"

namespace Cretavale::ProgressionTrack
{

// Row 17's level table, after the collections: built from "LevelUpRewards" with the collections' digsite and
// registered under LevelInfosService.
engine::Task<void> StartLevelInfos();

// Row 17, after the balance data: logs, once each, the balance digsites, museum rooms and features the level table
// does not unlock.
engine::Task<void> CheckLevelTableContent();

// Row 19's experience: ExperienceManager's Init, after the level table.
engine::Task<void> StartExperience();

} // namespace Cretavale::ProgressionTrack
