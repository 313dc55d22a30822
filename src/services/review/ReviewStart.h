#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{

struct BootContext;

// The start's review part: the review manager with its review object and settings.
engine::Task<void> StartInAppReview(std::shared_ptr<BootContext> context);

} // namespace Cretavale
