#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Pedestals
{

// The looks of a pedestal, from the plainest.
enum class PedestalType : int32_t
{
    WOOD = 0,
    STONE = 1,
    MARBLE = 2,
    COPPER = 3,
    SILVER = 4,
    GOLD = 5,
};

const char* ToString(PedestalType type);
// The member a name stands for, matched without regard to case; WOOD for a name that is none.
PedestalType ParsePedestalType(std::string_view name);

// What one pedestal level gives: the factor on the dinosaur's soft-currency income, and the look.
struct PedestalUpgradeConfig
{
    float scMultiplier = 1;
    std::string pedestalType;
    bool operator==(const PedestalUpgradeConfig&) const = default;
};

// The remote record "Pedestal": per dinosaur, entry k is pedestal level k (0: no pedestal upgrade yet).
struct PedestalConfig
{
    static constexpr const char* Key = "Pedestal";
    std::map<int32_t, std::vector<PedestalUpgradeConfig>> dinoConfigs;
    bool operator==(const PedestalConfig&) const = default;
};

void from_json(const nlohmann::json& json, PedestalUpgradeConfig& config);
// Throws on a dinosaur key that is not a whole number.
void from_json(const nlohmann::json& json, PedestalConfig& config);

} // namespace Cretavale::Pedestals
