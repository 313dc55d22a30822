#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Tutorial
{

// The start's row 10: the tutorial service over the game database and the inventory, registered under
// TutorialService and ITutorialService. It creates no tutorial controller (that comes with the tutorial's
// screens).
engine::Task<void> StartTutorial();

} // namespace Cretavale::Tutorial
