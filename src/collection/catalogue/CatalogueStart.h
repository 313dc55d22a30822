#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Catalogue
{

// The start's first game row: the dinosaur configuration cache, registered under DinosaurConfigCache. A cache
// that failed to load stops the start.
engine::Task<void> StartDinosaurConfigCache();

// The fossil manager's part of row 17, after the collections and the balance data: DinossaurFossilManager filled
// from the inventory and the dinosaur configuration cache.
engine::Task<void> StartFossilManager();

} // namespace Cretavale::Catalogue
