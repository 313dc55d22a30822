#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Start row "credits": the credits ledger (under ICredits) and the credits service (under CreditsService), on the
// registered game database and analytics. Fails when either is not registered.
engine::Task<void> StartCredits();

} // namespace Cretavale
