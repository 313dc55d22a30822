#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::Persistence
{

// The balance a credit has before anything is stored for it.
struct CreditConfigEntry
{
    std::string Name;
    double Value = 0;
};

// The starting wallet: a configuration asset of type "CreditConfig".
struct CreditConfig
{
    static constexpr std::string_view AssetTypeName = "CreditConfig";
    static constexpr std::string_view AssetTypeFullName = "QuillGames.Persistence.CreditConfig";

    std::vector<CreditConfigEntry> credits;
};

// {"credits": [{"Name": "SOFT", "Value": 0}]}; a missing list is empty, an entry needs both fields.
void from_json(const nlohmann::json& json, CreditConfigEntry& entry);
void from_json(const nlohmann::json& json, CreditConfig& config);

} // namespace QuillGames::Persistence
