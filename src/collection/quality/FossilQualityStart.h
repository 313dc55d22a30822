#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Quality
{

// The fossil-quality part of the start's row 20, after the upgrades and the DNA research: FossilQualityService
// over "FossilQuality" and the registered Catalogue::IDinoUpgradeService, registered under its own type.
engine::Task<void> StartFossilQuality();

} // namespace Cretavale::Quality
