#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Completes when the first scene's consent flow has finished; the loading screen holds the start until then.
// The consent package replaces this; until it exists nothing holds the start.
engine::Task<void> CMPConsentFlowFinished();

} // namespace Cretavale
