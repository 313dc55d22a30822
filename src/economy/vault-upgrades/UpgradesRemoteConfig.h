#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace QuillGames::IncomeVault
{

// One level of an upgradable value: the value there, and what reaching it takes (entry 0 is the start, whose
// condition and price are never read).
struct UpgradeRemoteConfig
{
    int32_t Value = 0;
    std::string UnlockCondition;
    int32_t UnlockTarget = 0;
    std::string UpgradeCostId;
    int32_t UpgradeCostAmount = 0;
};

// A level table read from remote configuration.
struct UpgradesRemoteConfig
{
    std::vector<UpgradeRemoteConfig> Upgrades;
};

// Unlock conditions: how the comparing value must relate to the target.
struct UnlockConditions
{
    static constexpr const char* GREATER_THAN = "GREATER_THAN";
    static constexpr const char* GREATER_OR_EQUAL = "GREATER_OR_EQUAL";
    static constexpr const char* EQUAL = "EQUAL";
    static constexpr const char* LESS_THAN = "LESS_THAN";
    static constexpr const char* LESS_OR_EQUAL = "LESS_OR_EQUAL";

    // False for a condition outside the list.
    static bool Holds(const std::string& condition, int32_t comparingValue, int32_t target);
};

// Missing fields keep their defaults (the shipped schema asks for all of them).
void from_json(const nlohmann::json& json, UpgradeRemoteConfig& entry);
void from_json(const nlohmann::json& json, UpgradesRemoteConfig& config);

} // namespace QuillGames::IncomeVault
