#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Start row "shop": the shop on the ledger registered under ICredits, with the "Buyables" catalogue and the
// registered logger (if any), under Shop::IShop. Fails when no ledger is registered.
engine::Task<void> StartShop();

} // namespace Cretavale
