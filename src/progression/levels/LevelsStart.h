#pragma once

#include "engine/async/Task.h"

namespace Cretavale::ProgressionTrack
{

// Row 17's level table: built from "LevelUpRewards" with the collections' digsite number (1-based; 0: none) and
// registered under LevelInfosService. Needs the remote configuration.
engine::Task<void> StartLevelInfos(int collectionsDigsite);

// Row 17, after the balance data: logs, once each, the balance digsites, museum rooms and features the level table
// does not unlock.
engine::Task<void> CheckLevelTableContent();

// Row 19's experience: ExperienceManager's Init, after the level table.
engine::Task<void> StartExperience();

} // namespace Cretavale::ProgressionTrack
