#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Cretavale::Cosmetics
{

// One dinosaur's cosmetics: the flat income bonus of its first pose and first skin, and the parts each cosmetic
// needs, by part key (the text after the first "-" of the cosmetic id).
struct DinoCosmeticsConfig
{
    int32_t FirstPoseUnlockedIncomeBonus = 0;
    int32_t FirstSkinUnlockedIncomeBonus = 0;
    std::map<std::string, int32_t> CosmeticToPartsRequiredDict;
    bool operator==(const DinoCosmeticsConfig&) const = default;
};

// The remote record "DinoCosmetics".
struct CosmeticsConfig
{
    static constexpr const char* Key = "DinoCosmetics";
    std::map<int32_t, DinoCosmeticsConfig> CosmeticsConfigPerDinoDict; // by dinosaur id
    bool operator==(const CosmeticsConfig&) const = default;
};

void from_json(const nlohmann::json& json, DinoCosmeticsConfig& config);
// Throws on a dinosaur key that is not a whole number.
void from_json(const nlohmann::json& json, CosmeticsConfig& config);

} // namespace Cretavale::Cosmetics
