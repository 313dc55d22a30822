#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Cretavale::Tutorial
{

// What one tutorial dig places: these bones, in this order, and that many empty cells.
struct OnboardingDigsiteConfig
{
    std::vector<std::string> NameOfFossilsToSpawn;
    int32_t EmptySpaceAmount = 0;
};

// Remote value "OnboardingDigsite": the energy of a tutorial dig and each digging part's layout.
struct OnboardingDigsiteConfigs
{
    static constexpr const char* Key = "OnboardingDigsite";

    int32_t EnergyOverride = 0;
    // Tutorial part → its dig (JSON object keyed by the part's number).
    std::map<int32_t, OnboardingDigsiteConfig> DigsiteConfigForEachPartDict;
};

// Remote value "OnboardingLab": the analysis time of the tutorial's lab box, in seconds.
struct OnboardingLabConfig
{
    static constexpr const char* Key = "OnboardingLab";

    int32_t SecondsToOpenBox = 0;
};

// Property names are the field names; a member left out keeps its zero value, a part key that is not a whole
// number or a member of the wrong type makes the value unreadable.
void from_json(const nlohmann::json& json, OnboardingDigsiteConfig& record);
void from_json(const nlohmann::json& json, OnboardingDigsiteConfigs& record);
void from_json(const nlohmann::json& json, OnboardingLabConfig& record);

} // namespace Cretavale::Tutorial
