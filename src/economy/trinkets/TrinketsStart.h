#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Start row "trinkets": the trinket service on the registered credits service, under Trinkets::TrinketService.
// Fails when the credits service is not registered.
engine::Task<void> StartTrinkets();

} // namespace Cretavale
