/*
 * Parses the cosmetics record: the overload for the whole config walks the per-dinosaur object and
 * hands each value to the single-dinosaur overload through get<DinoCosmeticsConfig>(). Absent
 * fields fall back to zero or an empty map, while a malformed dinosaur key or container ends the
 * parse with an exception.
 */
#include "collection/cosmetics/CosmeticsConfig.h"

#include <charconv>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Cosmetics
{

void from_json(const nlohmann::json& json, DinoCosmeticsConfig& config)
{
    config.FirstPoseUnlockedIncomeBonus = json.value("FirstPoseUnlockedIncomeBonus", 0);
    config.FirstSkinUnlockedIncomeBonus = json.value("FirstSkinUnlockedIncomeBonus", 0);
    config.CosmeticToPartsRequiredDict = json.value("CosmeticToPartsRequiredDict", std::map<std::string, int32_t>{});
}

void from_json(const nlohmann::json& json, CosmeticsConfig& config)
{
    config.CosmeticsConfigPerDinoDict.clear();
    auto dict = json.find("CosmeticsConfigPerDinoDict");
    if (dict == json.end() || dict->is_null())
        return;
    if (!dict->is_object())
        throw std::runtime_error("CosmeticsConfigPerDinoDict is an object keyed by dinosaur ids");
    for (const auto& [key, value] : dict->items())
    {
        int32_t id = 0;
        // from_chars stops at the first character that is no digit, so "12a" yields 12 with end at
        // the 'a'; comparing end with the key's end rejects it.
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (key.empty() || error != std::errc() || end != key.data() + key.size())
            throw std::runtime_error("the dinosaur key \"" + key + "\" is not a whole number");
        config.CosmeticsConfigPerDinoDict[id] = value.get<DinoCosmeticsConfig>();
    }
}

} // namespace Cretavale::Cosmetics
