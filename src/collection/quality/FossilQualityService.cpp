/*
 * Chooses the weights for a dinosaur's fossils and draws a rarity from them. RollFossilRarity asks
 * for the current weights, which come from the latest chance-modifier upgrade, else the base
 * weights, else FallbackChances. It then scales a random value by their total and lets
 * DrawQualityIndex find the interval. Usable screens the record's weights before they are
 * returned, so the total is above 0 when the draw takes place.
 */
#include "collection/quality/FossilQualityService.h"

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/collections/CollectionConfigs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"
#include "tutorial-gate/ITutorialService.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Cretavale::Quality
{

using Inventory::FossilRarity;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "fossil-quality";
}

void from_json(const nlohmann::json& json, DinoFossilQualityConfig& config)
{
    config.BaseQualityChances = json.value("BaseQualityChances", std::vector<float>{});
    config.ChanceModifierUpgradesDict =
        json.value("ChanceModifierUpgradesDict", std::map<std::string, std::vector<float>>{});
}

void from_json(const nlohmann::json& json, FossilQualityConfig& config)
{
    // A missing dictionary is treated as an empty one, which sends every dinosaur to the fallback
    // weights.
    auto it = json.find("FossilQualityConfigDict");
    config.FossilQualityConfigDict = it == json.end() ? std::map<int32_t, DinoFossilQualityConfig>{}
                                                      : Collection::ReadIntKeyedMap<DinoFossilQualityConfig>(*it);
}

namespace
{
FossilQualityConfig ReadConfig(const std::shared_ptr<QuillGames::IRemoteConfig>& remote)
{
    std::optional<FossilQualityConfig> read =
        remote ? remote->GetValue<FossilQualityConfig>(FossilQualityConfig::Key) : std::nullopt;
    if (!read)
        engine::Log::Error("[FossilQualityService] The remote value \"FossilQuality\" has no record; every fossil is "
                           "drawn POOR",
                           Channel);
    return read.value_or(FossilQualityConfig{});
}

std::shared_ptr<QuillGames::IRemoteConfig> RemoteOrRegistered(std::shared_ptr<QuillGames::IRemoteConfig> remote)
{
    return remote ? remote : GameServices::GetService<QuillGames::IRemoteConfig>();
}

std::shared_ptr<const Catalogue::IDinoUpgradeService>
UpgradesOrRegistered(std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades)
{
    // The result may still be null; the service then works from base weights alone.
    return upgrades ? upgrades : GameServices::GetService<Catalogue::IDinoUpgradeService>();
}
} // namespace

FossilQualityService::FossilQualityService(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                                           std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades)
    : FossilQualityService(ReadConfig(RemoteOrRegistered(std::move(remoteConfig))), std::move(upgrades))
{
}

FossilQualityService::FossilQualityService(FossilQualityConfig config,
                                           std::shared_ptr<const Catalogue::IDinoUpgradeService> upgrades)
    : config_(std::move(config)), upgrades_(UpgradesOrRegistered(std::move(upgrades)))
{
    // Unusable base weights are reported once here, which is why the lookup later logs only
    // dinosaurs that have no entry.
    for (const auto& [dinoId, entry] : config_.FossilQualityConfigDict)
        if (!Usable(entry.BaseQualityChances))
            engine::Log::Error("[FossilQualityService] The base weights of the dinosaur " + std::to_string(dinoId) +
                                   " cannot be drawn from; its fossils are drawn POOR",
                               Channel);
}

bool FossilQualityService::Usable(const std::vector<float>& weights)
{
    float total = 0;
    for (float weight : weights)
    {
        // A single bad weight rejects the whole list, since it would distort the running sums for
        // the other qualities too.
        if (!std::isfinite(weight) || weight < 0)
            return false;
        total += weight;
    }
    return !weights.empty() && total > 0;
}

// Fills chances and returns true only when the latest upgrade has usable weights; on false,
// chances is left untouched.
bool FossilQualityService::TryGetCurrentFossilQualityChanceUpgrade(int32_t dinoId, std::vector<float>& chances) const
{
    if (!upgrades_)
        return false;
    auto acquired = upgrades_->GetAllAcquiredUpgradesByType(dinoId, Catalogue::UpgradeType::ChanceModifier);
    if (acquired.empty())
        return false;
    auto entry = config_.FossilQualityConfigDict.find(dinoId);
    if (entry == config_.FossilQualityConfigDict.end())
        return false;
    // Only the last acquired id is looked up. If it has no usable weights, the caller goes to the
    // base weights and not to an earlier upgrade's.
    auto weights = entry->second.ChanceModifierUpgradesDict.find(acquired.back());
    if (weights == entry->second.ChanceModifierUpgradesDict.end() || !Usable(weights->second))
        return false;
    chances = weights->second;
    return true;
}

std::vector<float> FossilQualityService::GetCurrentFossilQualityChances(int32_t dinoId) const
{
    std::vector<float> chances;
    if (TryGetCurrentFossilQualityChanceUpgrade(dinoId, chances))
        return chances;
    auto entry = config_.FossilQualityConfigDict.find(dinoId);
    if (entry != config_.FossilQualityConfigDict.end() && Usable(entry->second.BaseQualityChances))
        return entry->second.BaseQualityChances;
    if (entry == config_.FossilQualityConfigDict.end() && reportedMissing_.insert(dinoId).second)
        engine::Log::Error("[FossilQualityService] \"FossilQuality\" has no weights for the dinosaur " +
                               std::to_string(dinoId) + "; its fossils are drawn POOR",
                           Channel);
    // With weights 100, 0, 0 only index 0 can be drawn, so the fossil is POOR.
    return FallbackChances;
}

int FossilQualityService::DrawQualityIndex(std::span<const float> weights, float r)
{
    float sum = 0;
    int last = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        // Skipping weightless entries keeps last on a quality that can really occur, even when r
        // equals the total.
        if (weights[i] <= 0)
            continue;
        sum += weights[i];
        last = static_cast<int>(i);
        // With weights 70, 0, 30, r = 69 gives index 0. r = 70 is not below 70, so it passes on to
        // the sum 100 and gives index 2. The cap keeps a list of more than three weights within
        // the enum.
        if (r < sum)
            return std::min(last, static_cast<int>(FossilRarity::SUPERB));
    }
    // Reached when r is not below the full sum, as with r = 100 in weights 70, 0, 30, where last
    // is 2; an empty list gives 0.
    return std::min(last, static_cast<int>(FossilRarity::SUPERB));
}

FossilRarity FossilQualityService::RollFossilRarity(int32_t dinoId) const
{
    // Returning before the weights are read means neither the record nor the acquired upgrades
    // affect fossils during the onboarding.
    if (!HasFinishedInitialGuidedOnboarding())
        return FossilRarity::POOR;
    std::vector<float> weights = GetCurrentFossilQualityChances(dinoId);
    float total = 0;
    for (float weight : weights)
        total += weight;
    // Scaling by the actual total means the weights need not add up to 100: 1, 1, 2 gives 25, 25
    // and 50 percent.
    float r = engine::Random::Shared().Value() * total;
    return static_cast<FossilRarity>(DrawQualityIndex(weights, r));
}

} // namespace Cretavale::Quality
