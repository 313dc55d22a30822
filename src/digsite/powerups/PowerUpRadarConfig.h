#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::PowerUps
{

// The chance of each kind of find to be the radar's target in one digsite.
struct DigsitePowerUpRadarConfig
{
    float targetAmberProbability = 0;
    float targetFossilProbability = 0;
    float targetCollectionItemProbability = 0;
};

// The radar's balance, remote value "PowerUpRadar": the price of one charge and the target chances per digsite.
struct PowerUpRadarConfig
{
    static constexpr const char* Key = "PowerUpRadar";

    int32_t purchaseCost = 0;
    std::string costCurrencyType = "HARD";
    std::map<int32_t, DigsitePowerUpRadarConfig> digsiteConfigs;

    // Chances are held within 0 and 1 and a price below 0 becomes 0 (one error line each); a currency other than
    // the player's soft or hard currency becomes "HARD", so a remote value cannot sell a charge for an entitlement.
    void Validate();
    // The remote value (its shipped default when the remote one does not read), validated. Without a remote
    // configuration, or when neither reads, a record with no digsites (logged): the radar then builds nowhere.
    static PowerUpRadarConfig Read(QuillGames::IRemoteConfig* remote);
};

void from_json(const nlohmann::json& json, DigsitePowerUpRadarConfig& config);
void from_json(const nlohmann::json& json, PowerUpRadarConfig& config);

} // namespace Cretavale::PowerUps
