#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{

// The start's survey part: the survey service with the last answered version, registered as SurveyService.
engine::Task<void> StartSurvey();

} // namespace Cretavale
