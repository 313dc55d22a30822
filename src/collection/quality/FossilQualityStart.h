#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Quality
{

// The fossil-quality part of the start's row 20: FossilQualityService, registered under its own type.
engine::Task<void> StartFossilQuality();

} // namespace Cretavale::Quality
