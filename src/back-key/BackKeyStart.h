#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{
struct BootContext;
}

namespace BackKey
{

// The start's back-key row: the service and its key watcher, registered under IBackKeyService.
engine::Task<void> CreateBackKeyService(std::shared_ptr<Cretavale::BootContext> context);

} // namespace BackKey
