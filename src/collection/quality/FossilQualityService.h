#pragma once

#include "collection/inventory/CollectableTypes.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Catalogue
{
class IDinoUpgradeService;
}

namespace Cretavale::Quality
{

struct DinoFossilQualityConfig
{
    std::vector<float> BaseQualityChances; // weights of 1, 2 and 3 stars, in percent
    // Weights that apply once that chance-modifier upgrade is the latest acquired.
    std::map<std::string, std::vector<float>> ChanceModifierUpgradesDict;
    bool operator==(const DinoFossilQualityConfig&) const = default;
};

// The remote record "FossilQuality".
struct FossilQualityConfig
{
    static constexpr const char* Key = "FossilQuality";
    std::map<int32_t, DinoFossilQualityConfig> FossilQualityConfigDict; // by dinosaur id
    bool operator==(const FossilQualityConfig&) const = default;
};

void from_json(const nlohmann::json& json, DinoFossilQualityConfig& config);
void from_json(const nlohmann::json& json, FossilQualityConfig& config);

// The quality weights of a dinosaur's fossils: its base weights, or those of its most recently acquired
// chance-modifier upgrade. Weights that cannot be drawn from (empty, negative, not adding up to more than 0)
// count as missing. Registered under its own type by the start. Main thread only.
class FossilQualityService
{
public:
    // Weights of a dinosaur the record does not have: every fossil POOR.
    static inline const std::vector<float> FallbackChances = {100, 0, 0};

    // The record is read once, here; the upgrade service is the registered one unless given.
    explicit FossilQualityService(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
                                  std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades = nullptr);
    explicit FossilQualityService(FossilQualityConfig config,
                                  std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades = nullptr);

    engine::Task<void> Initialized() const { return engine::CompletedTask(); }

    std::vector<float> GetCurrentFossilQualityChances(int32_t dinoId) const;
    bool TryGetCurrentFossilQualityChanceUpgrade(int32_t dinoId, std::vector<float>& chances) const;

    // The quality index (0 POOR, 1 AVERAGE, 2 SUPERB) of a draw r from [0, total of the weights]: the interval of
    // the running sums that holds r; r at the very top counts in the last interval with weight.
    static int DrawQualityIndex(std::span<const float> weights, float r);
    // A new fossil's rarity: POOR until the guided onboarding is finished, else drawn from the current weights.
    Inventory::FossilRarity RollFossilRarity(int32_t dinoId) const;

    const FossilQualityConfig& Config() const { return config_; }

private:
    static bool Usable(const std::vector<float>& weights);

    FossilQualityConfig config_;
    std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades_;
    mutable std::set<int32_t> reportedMissing_;
};

} // namespace Cretavale::Quality
