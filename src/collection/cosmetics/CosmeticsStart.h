#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Cosmetics
{

// The cosmetics' parts of the start's row 21, after the pedestals: PoseService, then SkinService, each over the
// game database and "DinoCosmetics", registered under its own type and under Catalogue::IPoseService /
// ISkinService. Both listen to the upgrades from then on.
engine::Task<void> StartPoses();
engine::Task<void> StartSkins();

} // namespace Cretavale::Cosmetics
