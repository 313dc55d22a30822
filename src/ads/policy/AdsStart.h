#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// The start's ads step (row 18, after the store review): AdsManager::Init over the game database, the remote
// configuration and the logger the earlier rows registered.
engine::Task<void> StartAds();

} // namespace Cretavale
