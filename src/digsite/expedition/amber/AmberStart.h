#pragma once

#include "engine/async/Task.h"

namespace Cretavale::AmberSystem
{

// The start's row for amber: AmberService from the game database and the level table, registered under its type
// and as the lab's Lab::IAmberAnalysisRecord.
engine::Task<void> StartAmber();

} // namespace Cretavale::AmberSystem
