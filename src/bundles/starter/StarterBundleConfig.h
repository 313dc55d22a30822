#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Cretavale::Bundles
{

// One reward of the starter bundle: "CURRENCY" (of CurrencyType), "SCIENTISTS" or "NO_ADS".
struct BundleRewardConfig
{
    static constexpr const char* Currency = "CURRENCY";
    static constexpr const char* Scientists = "SCIENTISTS";
    static constexpr const char* NoAds = "NO_ADS";

    std::string Type;
    std::string CurrencyType;
    int32_t Amount = 0;
};

// The remote value "StarterBundle".
struct StarterBundleConfig
{
    static constexpr const char* Key = "StarterBundle";

    // Revealed fossils the player must own for the bundle to unlock.
    int32_t FossilsRequiredToUnlock = 0;
    // Length of the offer window.
    int32_t AvailableTimeInMinutes = 0;
    // Hard currency given instead of the no-ads reward to a player who already has no ads.
    int32_t HCRewardNoAds = 0;
    std::vector<BundleRewardConfig> RewardConfigs;
};

// Every field is required; CurrencyType only for "CURRENCY" entries.
void from_json(const nlohmann::json& json, BundleRewardConfig& value);
void from_json(const nlohmann::json& json, StarterBundleConfig& value);

} // namespace Cretavale::Bundles
