#pragma once

// The older balance records, read from the shipped JSON files and from remote overrides. Each record is one
// JSON object whose members are the fields by name; a member the text leaves out keeps its zero value, and a
// member of the wrong type makes the whole text unreadable (nlohmann::json::exception).

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Cretavale
{

struct GameBalanceMinMax
{
    int min = 0;
    int max = 0;
    bool operator==(const GameBalanceMinMax&) const = default;
};

struct GameBalanceBlocks
{
    std::string id; // block template name
    int min = 0;
    int max = 0;
    bool operator==(const GameBalanceBlocks&) const = default;
};

struct DigsitePropStats
{
    std::string id;
    int chanceToSpawn = 0; // a weight among the digsite's props
    bool operator==(const DigsitePropStats&) const = default;
};

struct ClusterBalanceData
{
    GameBalanceMinMax emptyBlocks;
    float clusterBlockChance = 0;
    float clusterEmptyChance = 0;
    bool operator==(const ClusterBalanceData&) const = default;
};

struct DigsiteBalanceData
{
    std::vector<std::string> dinosaurs; // dinosaur names
    GameBalanceMinMax fossilAmount;
    std::vector<GameBalanceBlocks> blocks;
    std::vector<DigsitePropStats> propStats;
    int depth = 0; // the least depth of a fossil
    ClusterBalanceData clusterConfig;
    int SoftCurrencyCost = 0;
    float newFossilPreferencePercentage = 0;
    bool operator==(const DigsiteBalanceData&) const = default;
};

// "Digsite.json"; record i is digsite (expedition) i.
struct DigsitesBalanceData
{
    std::vector<DigsiteBalanceData> digsites;
    bool operator==(const DigsitesBalanceData&) const = default;
};

struct RewardGroup
{
    int softCurrency = 0;
    int museumCurrency = 0;
    int exp = 0;
    int hardCurrency = 0;
    bool operator==(const RewardGroup&) const = default;
};

struct DinossaurBalanceDataUpgrades
{
    int cost = 0;
    bool operator==(const DinossaurBalanceDataUpgrades&) const = default;
};

struct DinossaurBalanceData
{
    std::string name;
    int expPerNewFossil = 0;
    int softCurrencyPerMinute = 0;
    int museumCurrencyOnRepeated = 0;
    int labAnalysisTimeInSeconds = 0;
    std::vector<DinossaurBalanceDataUpgrades> upgrades;
    RewardGroup completionReward;
    RewardGroup revealReward;
    bool operator==(const DinossaurBalanceData&) const = default;
};

// "Dinossaurs.json".
struct DinossaursBalanceData
{
    std::vector<DinossaurBalanceData> dinossaurs;
    bool operator==(const DinossaursBalanceData&) const = default;
};

struct SurveyLocale
{
    std::string language;
    bool isEnabled = false;
    std::string link;
    bool operator==(const SurveyLocale&) const = default;
};

// "Constants.json"; every member is also a remote key of its own name.
struct GameConstantsBalance
{
    std::vector<float> fossilRarityMultiplier; // indexed by fossil rarity
    std::vector<int> museumUnlockCost;         // indexed by room expansion
    int initialSoftCurrency = 0;
    int digsiteStartEnergy = 0;
    int priceToRefillEnergy = 0;
    bool rateUsShowPreFlow = false;
    int rateUsMinLevel = 0;
    int rateUsDeclineReviewCooldown = 0; // days
    int rateUsBadReviewCooldown = 0;     // days
    float surveyVersion = 0;
    std::vector<SurveyLocale> surveyLocaleSettings;
    int hurryLabRewardedVideoLimit = 0;
    int hurryLabTotalMinutes = 0;

    // Bounds-checked reads of the arrays (a remote array may be shorter than the game's content): a missing
    // entry is logged and reads as `fallback`.
    float FossilRarityMultiplier(int rarity, float fallback = 1.0f) const;
    int MuseumUnlockCost(int expansion, int fallback = 0) const;

    bool operator==(const GameConstantsBalance&) const = default;
};

// "Store.json": the in-game currency packs of the store screen.
struct StoreBalanceData
{
    std::vector<int> softCurrencyPackMinutes; // minutes of museum income
    std::vector<int> softCurrencyPackCost;    // price in hard currency
    std::vector<int> museumCurrencyPack;      // research currency
    std::vector<int> museumCurrencyCost;      // price in hard currency

    // Packs whose size and price both exist; a remote array of another length cannot make a pack without price.
    size_t SoftCurrencyPackCount() const;
    size_t MuseumCurrencyPackCount() const;

    bool operator==(const StoreBalanceData&) const = default;
};

// One row of the remote value "decorations".
struct DecorationBalanceData
{
    std::string id;
    int xpGainedWhenPurchased = 0;
    std::string currency;
    int cost = 0;
    int64_t constructionDuration = 0; // seconds
    float instantConstructionCostPerSecond = 0;
    std::string Category;
    std::map<std::string, int> CategoryToPointsDict;
    bool operator==(const DecorationBalanceData&) const = default;
};

// Read and written by nlohmann's rules (BalanceRecords.cpp): a missing member keeps its default.
void from_json(const nlohmann::json& json, GameBalanceMinMax& value);
void to_json(nlohmann::json& json, const GameBalanceMinMax& value);
void from_json(const nlohmann::json& json, GameBalanceBlocks& value);
void to_json(nlohmann::json& json, const GameBalanceBlocks& value);
void from_json(const nlohmann::json& json, DigsitePropStats& value);
void to_json(nlohmann::json& json, const DigsitePropStats& value);
void from_json(const nlohmann::json& json, ClusterBalanceData& value);
void to_json(nlohmann::json& json, const ClusterBalanceData& value);
void from_json(const nlohmann::json& json, DigsiteBalanceData& value);
void to_json(nlohmann::json& json, const DigsiteBalanceData& value);
void from_json(const nlohmann::json& json, DigsitesBalanceData& value);
void to_json(nlohmann::json& json, const DigsitesBalanceData& value);
void from_json(const nlohmann::json& json, RewardGroup& value);
void to_json(nlohmann::json& json, const RewardGroup& value);
void from_json(const nlohmann::json& json, DinossaurBalanceDataUpgrades& value);
void to_json(nlohmann::json& json, const DinossaurBalanceDataUpgrades& value);
void from_json(const nlohmann::json& json, DinossaurBalanceData& value);
void to_json(nlohmann::json& json, const DinossaurBalanceData& value);
void from_json(const nlohmann::json& json, DinossaursBalanceData& value);
void to_json(nlohmann::json& json, const DinossaursBalanceData& value);
void from_json(const nlohmann::json& json, SurveyLocale& value);
void to_json(nlohmann::json& json, const SurveyLocale& value);
void from_json(const nlohmann::json& json, GameConstantsBalance& value);
void to_json(nlohmann::json& json, const GameConstantsBalance& value);
void from_json(const nlohmann::json& json, StoreBalanceData& value);
void to_json(nlohmann::json& json, const StoreBalanceData& value);
void from_json(const nlohmann::json& json, DecorationBalanceData& value);
void to_json(nlohmann::json& json, const DecorationBalanceData& value);

} // namespace Cretavale
