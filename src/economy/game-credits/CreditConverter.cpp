#include "economy/game-credits/CreditConverter.h"

#include <cmath>
#include <limits>

namespace Cretavale
{

int32_t CreditConverter::ConvertCost(float ratio, int32_t amount)
{
    float cost = std::ceil(ratio * static_cast<float>(amount));
    // Far beyond any price, but an int conversion out of range would be undefined.
    if (!(cost < 2147483648.0f))
        return std::numeric_limits<int32_t>::max();
    if (cost < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(cost);
}

int32_t CreditConverter::GetHCToSCConvertCost(int32_t scAmount) const
{
    return ConvertCost(hardSoftRatio, scAmount);
}

int32_t CreditConverter::GetHCToRCConvertCost(int32_t rcAmount) const
{
    return ConvertCost(hardReseachRatio, rcAmount);
}

} // namespace Cretavale
