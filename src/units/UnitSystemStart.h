#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{
struct BootContext;
}

namespace Cretavale::UnitSystem
{

// The unit-system call of the start's row 16: the stored or the region's unit system.
engine::Task<void> InitializeUnitSystem(std::shared_ptr<BootContext> context);

} // namespace Cretavale::UnitSystem
