#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Research
{

// The DNA research's part of the start's row 20, after the upgrades: DnaResearchService over the game database
// and "DnaResearch", registered under its own type.
engine::Task<void> StartDnaResearch();

} // namespace Cretavale::Research
