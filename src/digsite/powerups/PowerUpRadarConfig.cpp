/*
 * Turns the remote JSON record into the radar's price, currency and chances per digsite. Read
 * fetches the record, the from_json overloads fill it, and Validate then corrects it in place. An
 * absent key takes its default, while a value of the wrong type throws; Read catches that, logs it
 * and goes on with a default record.
 */
#include "digsite/powerups/PowerUpRadarConfig.h"

#include "economy/game-credits/CreditsNames.h"
#include "engine/log/Log.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Cretavale::PowerUps
{

namespace
{
// Logs at error level in spite of the name, though the caller goes on with a corrected or default
// value.
void Warn(const std::string& text)
{
    engine::Log::Error("[PowerUpRadarConfig] " + text, "powerups");
}

// Clamps in place and logs the change: 1.5 becomes 1 and -0.2 becomes 0. NaN needs its own test,
// because its comparisons are false and clamp would hand it back.
void HoldChance(float& value, const std::string& name)
{
    if (std::isnan(value) || value < 0 || value > 1)
    {
        const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        Warn(name + " " + std::to_string(value) + " is not a chance; " + std::to_string(held) + " is used");
        value = held;
    }
}
} // namespace

void from_json(const nlohmann::json& json, DigsitePowerUpRadarConfig& config)
{
    config.targetAmberProbability = json.value("targetAmberProbability", 0.0f);
    config.targetFossilProbability = json.value("targetFossilProbability", 0.0f);
    config.targetCollectionItemProbability = json.value("targetCollectionItemProbability", 0.0f);
}

void from_json(const nlohmann::json& json, PowerUpRadarConfig& config)
{
    config.purchaseCost = json.value("purchaseCost", 0);
    config.costCurrencyType = json.value("costCurrencyType", std::string(CreditsNames::HC));
    config.digsiteConfigs.clear();
    // The ids are object keys, so they arrive as text: "12" becomes 12. A key that does not start
    // with a number makes stoi throw, which fails the whole record.
    if (auto found = json.find("digsiteConfigs"); found != json.end() && found->is_object())
        for (const auto& [id, entry] : found->items())
            config.digsiteConfigs[std::stoi(id)] = entry.get<DigsitePowerUpRadarConfig>();
}

void PowerUpRadarConfig::Validate()
{
    if (purchaseCost < 0)
    {
        Warn("purchaseCost " + std::to_string(purchaseCost) + " is below 0; 0 is used");
        purchaseCost = 0;
    }
    if (costCurrencyType != CreditsNames::SC && costCurrencyType != CreditsNames::HC)
    {
        Warn("The currency \"" + costCurrencyType + "\" does not buy radars; " + CreditsNames::HC + " is used");
        costCurrencyType = CreditsNames::HC;
    }
    for (auto& [id, entry] : digsiteConfigs)
    {
        const std::string name = "Digsite " + std::to_string(id) + ": ";
        HoldChance(entry.targetAmberProbability, name + "targetAmberProbability");
        HoldChance(entry.targetFossilProbability, name + "targetFossilProbability");
        HoldChance(entry.targetCollectionItemProbability, name + "targetCollectionItemProbability");
    }
}

PowerUpRadarConfig PowerUpRadarConfig::Read(QuillGames::IRemoteConfig* remote)
{
    PowerUpRadarConfig config;
    if (!remote)
    {
        Warn("There is no remote configuration; the radar has no settings");
        return config;
    }
    try
    {
        if (auto value = remote->GetValue<PowerUpRadarConfig>(Key))
            config = *value;
        else
            Warn("The remote value \"PowerUpRadar\" has no text; the radar has no settings");
    }
    catch (const std::exception& error)
    {
        Warn(std::string("The remote value \"PowerUpRadar\" does not read: ") + error.what());
        // Back to the defaults, whose digsite map is empty.
        config = {};
    }
    config.Validate();
    return config;
}

} // namespace Cretavale::PowerUps
