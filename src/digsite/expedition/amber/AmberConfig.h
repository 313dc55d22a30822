#pragma once

#include "collection/collections/CollectableAppearanceController.h"

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::AmberSystem
{

// One digsite's amber: how much is placed and where, its block, its lab time and what each piece gives.
struct DigsiteAmberConfig
{
    int32_t DigsiteId = 0;
    int32_t MaxAmber = 0;
    float AppearChance = 0;
    std::vector<int32_t> SpawnAllowedLayers;
    int32_t BlockHardness = 0;
    int32_t AnalysisTimeInSeconds = 0;
    int32_t CosmeticPartsAmount = 0;
    int32_t DnaAmount = 0;
    int32_t DnaAmountWhenRepeated = 0; // read by nothing
    std::string CurrencyTypeWhenRepeated;
    int32_t CurrencyAmountWhenRepeated = 0;
    bool operator==(const DigsiteAmberConfig&) const = default;
};

// The remote record "Amber": the luck protection of amber appearances, the streak rules of the pose choice and
// every digsite's entry.
struct AmberConfig final : public Digsite::Collectables::ICollectableLuckConfig
{
    static constexpr const char* Key = "Amber";

    float RepeatedCosmeticProbability = 0;
    float MostCompletedCosmeticProbability = 0;
    int32_t AppearStreakLimit = 0;
    int32_t NonAppearStreakLimit = 0;
    int32_t AmberAppearanceStreakPenaltyDuration = 0;
    int32_t SameRewardReceivedStreakLimit = 0;
    int32_t SameRewardNoveltyCategoryStreakLimit = 0;
    std::vector<DigsiteAmberConfig> DigsiteAmberSettings;

    int GetAppearStreakLimit() const override { return AppearStreakLimit; }
    int GetNonAppearStreakLimit() const override { return NonAppearStreakLimit; }
    int GetAppearanceStreakPenaltyDuration() const override { return AmberAppearanceStreakPenaltyDuration; }

    // The entry of a digsite, found by its DigsiteId; null when there is none.
    const DigsiteAmberConfig* FindDigsite(int32_t digsiteId) const;

    // Makes the record safe to use, logging each change: chances held within 0 and 1, counts and amounts not
    // below 0, a currency that is not one of the game's currencies replaced by soft currency, and one entry
    // per digsite (the first of a repeated id is kept), in id order.
    void Validate();

    // "Amber" of the remote configuration, validated. A remote record that lacks a digsite's entry takes the
    // shipped default's entry for it. Without any text: an empty record (no entries), with an error.
    static AmberConfig Read(QuillGames::IRemoteConfig* remote);
};

// The currencies amber may pay.
bool IsAmberCurrency(const std::string& currencyId);

void from_json(const nlohmann::json& json, DigsiteAmberConfig& config);
void from_json(const nlohmann::json& json, AmberConfig& config);

} // namespace Cretavale::AmberSystem
