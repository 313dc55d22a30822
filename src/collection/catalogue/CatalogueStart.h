#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Catalogue
{

// The start's row 17: the collections (CollectionSave, CollectionService), the balance data, then the fossil
// manager filled from the inventory and the dinosaur configuration cache. The level table of that row comes
// with the progression.
engine::Task<void> StartCollectionsBalanceAndFossilManager();

// The fossil manager's part of row 17 on its own (after the balance data).
void InitializeFossilManager();

} // namespace Cretavale::Catalogue
