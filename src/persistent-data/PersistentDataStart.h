#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Persistence
{

// Start row "key-value store": reads the store from the registered database provider and registers it under
// PersistentData and IPersistentData.
engine::Task<void> StartPersistentData();

} // namespace QuillGames::Persistence
