#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{

struct BootContext;

// The start's survey part: the survey service with the last answered version, registered as SurveyService.
engine::Task<void> StartSurvey(std::shared_ptr<BootContext> context);

} // namespace Cretavale
