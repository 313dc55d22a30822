/*
 * Fills the amber settings from JSON and brings them into range before Read hands them out. Read
 * takes the remote record, compares its digsites with the shipped default only to log those
 * without an entry, and ends with Validate. The two from_json functions copy what the text says
 * without judging it, so the range, currency and duplicate checks sit in Validate. A remote record
 * that fails to read is logged and leaves a config without digsite entries; the exception stops in
 * Read.
 */
#include "digsite/expedition/amber/AmberConfig.h"

#include "economy/game-credits/CreditsNames.h"
#include "engine/log/Log.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <nlohmann/json.hpp>

namespace Cretavale::AmberSystem
{

namespace
{
constexpr const char* kChannel = "amber";

// Logs at error level, yet no caller stops because of it: each goes on with a corrected value, a
// dropped entry or an empty record.
void Warn(const std::string& text)
{
    engine::Log::Error("[AmberConfig] " + text, kChannel);
}

void HoldChance(float& value, const std::string& name)
{
    // NaN needs its own test because comparisons with it are false and std::clamp would hand it
    // back unchanged; it becomes 0. Otherwise 1.5 becomes 1 and -0.2 becomes 0, while 0 and 1
    // themselves pass without a log line.
    if (std::isnan(value) || value < 0 || value > 1)
    {
        const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
        Warn(name + " " + std::to_string(value) + " is not a chance; " + std::to_string(held) + " is used");
        value = held;
    }
}

void NotNegative(int32_t& value, const std::string& name)
{
    if (value < 0)
    {
        Warn(name + " " + std::to_string(value) + " is below 0; 0 is used");
        value = 0;
    }
}

// A missing key and an explicit null both give the fallback. A value of the wrong type, such as
// text for a number, makes get<T> throw, which ends the read of the whole record and not just of
// this field. On a value that is not an object, find returns end(), so all its fields take their
// fallbacks.
template <class T> T Get(const nlohmann::json& json, const char* key, T fallback)
{
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    return it->get<T>();
}
} // namespace

bool IsAmberCurrency(const std::string& currencyId)
{
    return currencyId == CreditsNames::SC || currencyId == CreditsNames::HC || currencyId == CreditsNames::MC;
}

void from_json(const nlohmann::json& json, DigsiteAmberConfig& config)
{
    config.DigsiteId = Get<int32_t>(json, "DigsiteId", 0);
    config.MaxAmber = Get<int32_t>(json, "MaxAmber", 0);
    config.AppearChance = Get<float>(json, "AppearChance", 0.0f);
    config.SpawnAllowedLayers = Get<std::vector<int32_t>>(json, "SpawnAllowedLayers", {});
    config.BlockHardness = Get<int32_t>(json, "BlockHardness", 0);
    config.AnalysisTimeInSeconds = Get<int32_t>(json, "AnalysisTimeInSeconds", 0);
    config.CosmeticPartsAmount = Get<int32_t>(json, "CosmeticPartsAmount", 0);
    config.DnaAmount = Get<int32_t>(json, "DnaAmount", 0);
    config.DnaAmountWhenRepeated = Get<int32_t>(json, "DnaAmountWhenRepeated", 0);
    config.CurrencyTypeWhenRepeated = Get<std::string>(json, "CurrencyTypeWhenRepeated", "");
    config.CurrencyAmountWhenRepeated = Get<int32_t>(json, "CurrencyAmountWhenRepeated", 0);
}

void from_json(const nlohmann::json& json, AmberConfig& config)
{
    config.RepeatedCosmeticProbability = Get<float>(json, "RepeatedCosmeticProbability", 0.0f);
    config.MostCompletedCosmeticProbability = Get<float>(json, "MostCompletedCosmeticProbability", 0.0f);
    config.AppearStreakLimit = Get<int32_t>(json, "AppearStreakLimit", 0);
    config.NonAppearStreakLimit = Get<int32_t>(json, "NonAppearStreakLimit", 0);
    config.AmberAppearanceStreakPenaltyDuration = Get<int32_t>(json, "AmberAppearanceStreakPenaltyDuration", 0);
    config.SameRewardReceivedStreakLimit = Get<int32_t>(json, "SameRewardReceivedStreakLimit", 0);
    config.SameRewardNoveltyCategoryStreakLimit = Get<int32_t>(json, "SameRewardNoveltyCategoryStreakLimit", 0);
    // The list is read through the DigsiteAmberConfig overload above, once per element, so one
    // entry that throws takes the whole record with it.
    config.DigsiteAmberSettings = Get<std::vector<DigsiteAmberConfig>>(json, "DigsiteAmberSettings", {});
}

// The pointer leads into DigsiteAmberSettings and holds only while that vector is unchanged;
// Validate replaces the vector, so look entries up after it.
const DigsiteAmberConfig* AmberConfig::FindDigsite(int32_t digsiteId) const
{
    for (const auto& entry : DigsiteAmberSettings)
        if (entry.DigsiteId == digsiteId)
            return &entry;
    return nullptr;
}

void AmberConfig::Validate()
{
    HoldChance(RepeatedCosmeticProbability, "RepeatedCosmeticProbability");
    HoldChance(MostCompletedCosmeticProbability, "MostCompletedCosmeticProbability");
    NotNegative(AppearStreakLimit, "AppearStreakLimit");
    NotNegative(NonAppearStreakLimit, "NonAppearStreakLimit");
    NotNegative(AmberAppearanceStreakPenaltyDuration, "AmberAppearanceStreakPenaltyDuration");
    NotNegative(SameRewardReceivedStreakLimit, "SameRewardReceivedStreakLimit");
    NotNegative(SameRewardNoveltyCategoryStreakLimit, "SameRewardNoveltyCategoryStreakLimit");

    // The list is rebuilt from corrected copies, in order of first appearance, and sorted at the
    // end. Ids 7, 3, 7 keep the first 7 and the 3, and come out as 3, 7.
    std::vector<DigsiteAmberConfig> kept;
    std::set<int32_t> seen;
    for (DigsiteAmberConfig entry : DigsiteAmberSettings)
    {
        const std::string name = "Digsite " + std::to_string(entry.DigsiteId) + ": ";
        // insert reports false in second when the id is already there. The test comes before the
        // range checks, so a dropped entry logs one line and not its bad values as well.
        if (!seen.insert(entry.DigsiteId).second)
        {
            Warn(name + "a second entry for the digsite is left out");
            continue;
        }
        HoldChance(entry.AppearChance, name + "AppearChance");
        NotNegative(entry.MaxAmber, name + "MaxAmber");
        NotNegative(entry.BlockHardness, name + "BlockHardness");
        NotNegative(entry.AnalysisTimeInSeconds, name + "AnalysisTimeInSeconds");
        NotNegative(entry.CosmeticPartsAmount, name + "CosmeticPartsAmount");
        NotNegative(entry.DnaAmount, name + "DnaAmount");
        NotNegative(entry.CurrencyAmountWhenRepeated, name + "CurrencyAmountWhenRepeated");
        // Only the currency id is replaced; CurrencyAmountWhenRepeated stays as it was, without
        // conversion.
        if (!IsAmberCurrency(entry.CurrencyTypeWhenRepeated))
        {
            Warn(name + "the currency \"" + entry.CurrencyTypeWhenRepeated + "\" is not one amber pays; " +
                 CreditsNames::SC + " is used");
            entry.CurrencyTypeWhenRepeated = CreditsNames::SC;
        }
        kept.push_back(std::move(entry));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DigsiteAmberConfig& a, const DigsiteAmberConfig& b)
                     { return a.DigsiteId < b.DigsiteId; });
    DigsiteAmberSettings = std::move(kept);
}

AmberConfig AmberConfig::Read(QuillGames::IRemoteConfig* remote)
{
    AmberConfig config;
    if (!remote)
    {
        Warn("There is no remote configuration; amber has no settings");
        return config;
    }
    try
    {
        // config is assigned only once a whole value has been read, so an exception here leaves it
        // at its defaults, with no digsite entries.
        if (auto value = remote->GetValue<AmberConfig>(Key))
            config = *value;
        else
            Warn("The remote value \"Amber\" has no text; amber has no settings");
    }
    catch (const std::exception& error)
    {
        Warn(std::string("The remote value \"Amber\" does not read: ") + error.what());
    }
    // A digsite the remote record lacks holds no amber: the lab reads the same record, so a shipped entry taken
    // here alone would give that digsite's amber settings the lab does not know. One line names each.
    try
    {
        // This has its own try block so that a shipped text that does not parse cannot throw away
        // the remote record already held in config. When the remote read failed, config is empty
        // and each shipped digsite gets its line.
        const std::string shipped = remote->GetDefaultValue(Key);
        if (!shipped.empty())
        {
            const AmberConfig defaults = nlohmann::json::parse(shipped).get<AmberConfig>();
            for (const auto& entry : defaults.DigsiteAmberSettings)
                if (!config.FindDigsite(entry.DigsiteId))
                    Warn("Digsite " + std::to_string(entry.DigsiteId) +
                         " has no entry in \"Amber\"; it holds no amber");
        }
    }
    catch (const std::exception& error)
    {
        Warn(std::string("The shipped value of \"Amber\" does not read: ") + error.what());
    }
    // Validation can wait until after the comparison above, because dropping repeats keeps the
    // first entry of each id and so changes no answer about which digsites are present.
    config.Validate();
    return config;
}

} // namespace Cretavale::AmberSystem
