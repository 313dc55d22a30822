#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// The credits row of the start: the credits service, then the same service under what the popups and the session
// bookkeeping ask of it (ICreditsGrant for the popups' rewards, ICurrencyBalances for the wallet's user
// properties).
engine::Task<void> StartCreditsAndTheirSeams();

} // namespace Cretavale
