#pragma once

#include "framework/Singleton.h"

#include <cstdint>

namespace Cretavale
{

// Hard-currency prices of soft and research currency. The prices are worked out in single precision, so 1800
// soft costs exactly 1 hard.
class CreditConverter : public QuillGames::Singleton<CreditConverter>
{
public:
    float hardSoftRatio = 0.00055555557f; // 1 / 1800
    float hardReseachRatio = 0.04f;       // 1 / 25

    int32_t GetHCToSCConvertCost(int32_t scAmount) const;
    int32_t GetHCToRCConvertCost(int32_t rcAmount) const;

    static int32_t ConvertCost(float ratio, int32_t amount);
};

} // namespace Cretavale
