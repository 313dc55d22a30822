#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale::UnitSystem
{

// The unit-system call of the start's row 16: the stored or the region's unit system.
engine::Task<void> InitializeUnitSystem();

} // namespace Cretavale::UnitSystem
