#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Inventory
{

// The start's inventory row: InventoryService over the game database, registered under its own type. The
// database provider comes from the services registered before.
engine::Task<void> StartInventory();

} // namespace Cretavale::Inventory
