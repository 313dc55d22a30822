#pragma once

#include <cstdint>
#include <string_view>

namespace Cretavale
{

// What a rewarded ad is for; the values are stored in the host screens' settings.
enum class RewardedAdContext : int32_t
{
    MORE_ENERGY = 0,
    DOUBLE_OFFLINE_INCOME = 1,
    VISITORS_BOOST = 2,
    HURRY_LAB = 3,
    HURRY_DECOR = 4,
    FAMOUS_VISITOR = 5,
};

std::string_view ToString(RewardedAdContext context);

// The analytics location (also the placement of the ad) and sub-type of a context. MORE_ENERGY's sub-type is
// the digsite, given by the caller; its entry here is empty.
struct RewardedAdPlacement
{
    std::string_view location;
    std::string_view subType;
};
RewardedAdPlacement PlacementOf(RewardedAdContext context);

} // namespace Cretavale
