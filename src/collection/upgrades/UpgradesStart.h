#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Upgrades
{

// The upgrades' part of the start's row 20: DinoUpgradeService over the game database, registered under its own
// type and under Catalogue::IDinoUpgradeService, before the DNA research and the fossil quality that read it.
engine::Task<void> StartDinoUpgrades();

} // namespace Cretavale::Upgrades
