#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Research
{

// The DNA research's part of the start's row 20, after the upgrades: DnaResearchService over the game database
// and "DnaResearch", gated by the progression's levels (the level table of row 17, the experience of row 19),
// registered under its own type.
engine::Task<void> StartDnaResearch();

} // namespace Cretavale::Research
