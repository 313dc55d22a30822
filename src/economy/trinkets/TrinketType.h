#pragma once

#include <cstdint>
#include <string_view>

namespace Cretavale::Trinkets
{

// The kinds of no-ads entitlement; the values are stored by callers' configurations.
enum class TrinketType : int32_t
{
    CURRENCY = 0,
    ENERGY = 1,
    TIME = 2,
    ALL = 3,
    NONE = 4,
};

std::string_view ToString(TrinketType type);

} // namespace Cretavale::Trinkets
