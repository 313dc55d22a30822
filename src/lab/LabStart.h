#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Lab
{

// The start's lab rows, each finding what it needs among the services registered before it.
// Row 11: LabBoxPersistence over the game database (the stored box rows loaded); the tutorial, when there is one,
// gets its checkpoint.
engine::Task<void> StartLabBoxPersistence();
// Row 12: LabBoxService, the boxes rebuilt from the inventory and the rows.
engine::Task<void> StartLabBoxService();
// Row 13: LabService with its scientists (the first ones given to a new player).
engine::Task<void> StartLabService();

} // namespace Cretavale::Lab
