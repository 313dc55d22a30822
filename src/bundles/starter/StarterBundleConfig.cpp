/*
 * Fills the config structs from JSON; nlohmann finds these functions by argument type, and at()
 * throws on a missing key.
 */
#include "bundles/starter/StarterBundleConfig.h"

#include <nlohmann/json.hpp>

namespace Cretavale::Bundles
{

void from_json(const nlohmann::json& json, BundleRewardConfig& value)
{
    json.at("Type").get_to(value.Type);
    value.CurrencyType = json.value("CurrencyType", std::string());
    json.at("Amount").get_to(value.Amount);
}

void from_json(const nlohmann::json& json, StarterBundleConfig& value)
{
    json.at("FossilsRequiredToUnlock").get_to(value.FossilsRequiredToUnlock);
    json.at("AvailableTimeInMinutes").get_to(value.AvailableTimeInMinutes);
    json.at("HCRewardNoAds").get_to(value.HCRewardNoAds);
    // Each element goes through the overload above, so one bad entry fails the whole read.
    json.at("RewardConfigs").get_to(value.RewardConfigs);
}

} // namespace Cretavale::Bundles
