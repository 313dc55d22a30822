/*
 * Reads upgrade level tables from remote JSON and evaluates the named comparison that gates a
 * level. Parsing keeps the condition text as it comes, so an unknown word only shows up when Holds
 * is asked about it.
 */
#include "economy/vault-upgrades/UpgradesRemoteConfig.h"

#include <nlohmann/json.hpp>

namespace QuillGames::IncomeVault
{

bool UnlockConditions::Holds(const std::string& condition, int32_t comparingValue, int32_t target)
{
    // The text is compared by content and case: with value 5 and target 5, "GREATER_OR_EQUAL"
    // holds and "GREATER_THAN" does not.
    if (condition == GREATER_THAN)
        return comparingValue > target;
    if (condition == GREATER_OR_EQUAL)
        return comparingValue >= target;
    if (condition == EQUAL)
        return comparingValue == target;
    if (condition == LESS_THAN)
        return comparingValue < target;
    if (condition == LESS_OR_EQUAL)
        return comparingValue <= target;
    return false;
}

void from_json(const nlohmann::json& json, UpgradeRemoteConfig& entry)
{
    // The defaults cover absent keys only; a key present with an unfitting type, such as text for
    // a number, throws.
    entry.Value = json.value("Value", 0);
    entry.UnlockCondition = json.value("UnlockCondition", std::string());
    entry.UnlockTarget = json.value("UnlockTarget", 0);
    entry.UpgradeCostId = json.value("UpgradeCostId", std::string());
    entry.UpgradeCostAmount = json.value("UpgradeCostAmount", 0);
}

void from_json(const nlohmann::json& json, UpgradesRemoteConfig& config)
{
    // Unlike the entry fields the list is required: at() throws without the key. Each element goes
    // through the overload above.
    config.Upgrades = json.at("Upgrades").get<std::vector<UpgradeRemoteConfig>>();
}

} // namespace QuillGames::IncomeVault
