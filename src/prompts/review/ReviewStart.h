#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{

// The start's review part: the review manager with its review object and settings.
engine::Task<void> StartInAppReview();

} // namespace Cretavale
