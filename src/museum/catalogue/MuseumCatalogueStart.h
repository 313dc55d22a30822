#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Museum
{

// Game row 2: the museum object cache, registered under MuseumObjectConfigCache. A cache that failed to load
// stops the start.
engine::Task<void> StartMuseumObjectConfigCache();
// Game row 4: the museum dinosaur cache, registered under MuseumDinoConfigCache (row 3, the decorations' own
// cache, comes with the decoration catalogue).
engine::Task<void> StartMuseumDinoConfigCache();

} // namespace Cretavale::Museum
