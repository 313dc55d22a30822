/*
 * Fills an AdsConfig from JSON, field by field, through one shared reader keyed by the field's own
 * name.
 */
#include "ads/policy/AdsConfig.h"

#include <nlohmann/json.hpp>

namespace Cretavale
{

void from_json(const nlohmann::json& json, AdsConfig& config)
{
    // Passing the field's present value as fallback leaves it unchanged: 5 replaces a default of
    // 2, while 5.0 or "5" does not.
    auto read = [&json](const char* name, int32_t fallback)
    {
        auto it = json.find(name);
        return it != json.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
    };
    config.InterstitialFreeGameSessions = read("InterstitialFreeGameSessions", config.InterstitialFreeGameSessions);
    config.MinimumAcquiredFossilsForInterstitials =
        read("MinimumAcquiredFossilsForInterstitials", config.MinimumAcquiredFossilsForInterstitials);
    config.InterstitialCoolDownForSessionStart =
        read("InterstitialCoolDownForSessionStart", config.InterstitialCoolDownForSessionStart);
}

} // namespace Cretavale
