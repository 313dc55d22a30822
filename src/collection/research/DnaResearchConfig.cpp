/*
 * Reads the "DnaResearch" record through from_json overloads that nlohmann::json finds by
 * argument-dependent lookup. The record's overload asks for one timeline per dinosaur, and the
 * timeline's overload asks for its requirements, so a single get on the record runs all three.
 * Absent fields fall back to 0, an empty string or an empty list; a value that cannot convert
 * makes the library throw.
 */
#include "collection/research/DnaResearchConfig.h"

#include <charconv>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Research
{

void from_json(const nlohmann::json& json, DnaUnlockRequirementsConfig& config)
{
    config.DnaNeeded = json.value("DnaNeeded", 0);
    config.PurchaseCost = json.value("PurchaseCost", 0);
    config.CurrencyType = json.value("CurrencyType", std::string());
}

void from_json(const nlohmann::json& json, DinoDnaResearchConfig& config)
{
    config.UpgradesPriority = json.value("UpgradesPriority", std::vector<std::string>{});
    config.DnaUnlockRequirementsArray =
        json.value("DnaUnlockRequirementsArray", std::vector<DnaUnlockRequirementsConfig>{});
}

void from_json(const nlohmann::json& json, DnaResearchConfig& config)
{
    // The target may already hold timelines, and those of dinosaurs absent from the new record
    // would otherwise stay.
    config.DinoDnaResearchConfigDict.clear();
    if (auto dict = json.find("DinoDnaResearchConfigDict"); dict != json.end() && !dict->is_null())
    {
        if (!dict->is_object())
            throw std::runtime_error("DinoDnaResearchConfigDict is an object keyed by dinosaur ids");
        for (const auto& [key, value] : dict->items())
        {
            int32_t id = 0;
            // from_chars stops at the first character that does not fit without reporting it:
            // "12a" gives 12 and no error, so only the comparison of end refuses it.
            auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
            if (key.empty() || error != std::errc() || end != key.data() + key.size())
                throw std::runtime_error("the dinosaur key \"" + key + "\" is not a whole number");
            config.DinoDnaResearchConfigDict[id] = value.get<DinoDnaResearchConfig>();
        }
    }
    config.NewFossil1StarDnaAmount = json.value("NewFossil1StarDnaAmount", 0);
    config.NewFossil2StarDnaAmount = json.value("NewFossil2StarDnaAmount", 0);
    config.NewFossil3StarDnaAmount = json.value("NewFossil3StarDnaAmount", 0);
    config.RepeatedFossil1StarDnaAmount = json.value("RepeatedFossil1StarDnaAmount", 0);
    config.RepeatedFossil2StarDnaAmount = json.value("RepeatedFossil2StarDnaAmount", 0);
    config.RepeatedFossil3StarDnaAmount = json.value("RepeatedFossil3StarDnaAmount", 0);
}

} // namespace Cretavale::Research
