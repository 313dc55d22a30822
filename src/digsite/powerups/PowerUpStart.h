#pragma once

#include "engine/async/Task.h"

namespace Cretavale::PowerUps
{

// The start row of the power-ups: PowerUpService over the game database and the remote value "PowerUpRadar", and
// the quests' radar rewards (DailyQuest::IQuestPowerUps) into its charges.
engine::Task<void> StartPowerUps();

} // namespace Cretavale::PowerUps
