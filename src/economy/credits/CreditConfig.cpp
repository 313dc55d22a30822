/*
 * Reads the starting wallet from JSON, where a malformed entry throws.
 */
#include "economy/credits/CreditConfig.h"

#include <nlohmann/json.hpp>

namespace QuillGames::Persistence
{

void from_json(const nlohmann::json& json, CreditConfigEntry& entry)
{
    entry.Name = json.at("Name").get<std::string>();
    entry.Value = json.at("Value").get<double>();
}

void from_json(const nlohmann::json& json, CreditConfig& config)
{
    // Cleared first, so reading into a used config leaves no old entries behind.
    config.credits.clear();
    if (json.contains("credits"))
        config.credits = json.at("credits").get<std::vector<CreditConfigEntry>>();
}

} // namespace QuillGames::Persistence
