#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Start row 14, "museum object rewards": the pending rewards of museum objects (IMuseumObjectRewardPersistence),
// and the two seams the lab's screens ask of the museum: the reward store (LabScreens::IMuseumObjectRewardStore)
// and the placement of a dinosaur fresh from the lab (LabScreens::IMuseumLabPlacement, through the Museum's
// scene controller while the Museum is loaded).
engine::Task<void> StartMuseumObjectRewards();

} // namespace Cretavale
