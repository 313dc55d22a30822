#pragma once

#include "engine/core/Random.h"

namespace Cretavale::Utility
{

class MathQuill
{
public:
    // Succeeds when the probability reaches a draw from [0, 1]: 1 or more always, below 0 never.
    static bool RollChance(float probability) { return probability >= engine::Random::Shared().Value(); }
};

} // namespace Cretavale::Utility
