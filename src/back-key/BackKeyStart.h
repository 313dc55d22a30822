#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace BackKey
{

// The start's back-key row: the service and its key watcher, registered under IBackKeyService.
engine::Task<void> CreateBackKeyService();

} // namespace BackKey
