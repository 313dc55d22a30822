#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Collection
{

// The collections part of the start's row 17: CollectionSave, then CollectionService over the inventory, each
// registered under its own type.
engine::Task<void> StartCollections();

} // namespace Cretavale::Collection
