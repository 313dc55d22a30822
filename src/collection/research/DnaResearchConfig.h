#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Cretavale::Research
{

// What one timeline position asks: the DNA it adds to the threshold before it, and its price.
struct DnaUnlockRequirementsConfig
{
    int32_t DnaNeeded = 0;
    int32_t PurchaseCost = 0;
    std::string CurrencyType; // "SOFT", "HARD" or "RESEARCH"
    bool operator==(const DnaUnlockRequirementsConfig&) const = default;
};

// One dinosaur's research timeline: upgrade ids in timeline order and one requirement per position.
struct DinoDnaResearchConfig
{
    std::vector<std::string> UpgradesPriority;
    std::vector<DnaUnlockRequirementsConfig> DnaUnlockRequirementsArray;
    bool operator==(const DinoDnaResearchConfig&) const = default;
};

// The remote record "DnaResearch": every timeline and the DNA a fossil brings by quality.
struct DnaResearchConfig
{
    static constexpr const char* Key = "DnaResearch";

    std::map<int32_t, DinoDnaResearchConfig> DinoDnaResearchConfigDict; // by dinosaur id
    int32_t NewFossil1StarDnaAmount = 0;
    int32_t NewFossil2StarDnaAmount = 0;
    int32_t NewFossil3StarDnaAmount = 0;
    int32_t RepeatedFossil1StarDnaAmount = 0;
    int32_t RepeatedFossil2StarDnaAmount = 0;
    int32_t RepeatedFossil3StarDnaAmount = 0;
    bool operator==(const DnaResearchConfig&) const = default;
};

void from_json(const nlohmann::json& json, DnaUnlockRequirementsConfig& config);
void from_json(const nlohmann::json& json, DinoDnaResearchConfig& config);
// Throws on a dinosaur key that is not a whole number.
void from_json(const nlohmann::json& json, DnaResearchConfig& config);

} // namespace Cretavale::Research
