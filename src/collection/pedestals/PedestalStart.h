#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Pedestals
{

// The pedestals' part of the start's row 21: PedestalService over "Pedestal" and the upgrades, registered under
// its own type and under Catalogue::IPedestalService.
engine::Task<void> StartPedestals();

} // namespace Cretavale::Pedestals
