/*
 * Reads the lab's settings from remote values. ReadRemote asks for the value under the type's own
 * Key, and the from_json overloads turn its JSON into the struct, filling absent fields with
 * defaults.
 */
#include "lab/LabConfigs.h"

#include "engine/log/Log.h"
#include "services/remote-config/IRemoteConfig.h"

#include <nlohmann/json.hpp>

namespace Cretavale::Lab
{

void from_json(const nlohmann::json& json, LabConfig& config)
{
    // The default covers a missing key only; a present value that is no number throws.
    config.AmberInstantRevealHCCostPerSecond = json.value("AmberInstantRevealHCCostPerSecond", 0.0f);
    config.FossilInstantRevealHCCostPerSecond = json.value("FossilInstantRevealHCCostPerSecond", 0.0f);
    config.CollectionItemInstantRevealHCCostPerSecond = json.value("CollectionItemInstantRevealHCCostPerSecond", 0.0f);
}

void from_json(const nlohmann::json& json, DigsiteAmberAnalysis& entry)
{
    entry.DigsiteId = json.value("DigsiteId", 0);
    entry.AnalysisTimeInSeconds = json.value("AnalysisTimeInSeconds", 0);
}

void from_json(const nlohmann::json& json, AmberAnalysisConfig& config)
{
    config.DigsiteAmberSettings = json.value("DigsiteAmberSettings", std::vector<DigsiteAmberAnalysis>{});
}

void from_json(const nlohmann::json& json, LevelScientists& config)
{
    // Without a list PerLevel stays empty and the read still succeeds, so callers must check for
    // empty.
    config.PerLevel.clear();
    auto list = json.find("RewardsList");
    if (list == json.end() || !list->is_array())
        return;
    for (const auto& level : *list)
    {
        // A level without scientists still adds its 0, which keeps index and level in step:
        // rewards of 2, nothing, 1 give {2, 0, 1}.
        int32_t scientists = 0;
        auto rewards = level.find("SecondaryRewards");
        if (rewards != level.end() && rewards->is_object())
            scientists = rewards->value("Scientists", 0);
        config.PerLevel.push_back(scientists);
    }
}

template <class T> std::optional<T> ReadRemote(QuillGames::IRemoteConfig* remote)
{
    if (!remote)
        return std::nullopt;
    try
    {
        return remote->GetValue<T>(T::Key);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[Lab] The remote value \"") + T::Key + "\" does not read: " + error.what(),
                           "lab");
        return std::nullopt;
    }
}

// The template's body is visible only here, so a further record type needs its own line or callers
// fail to link.
template std::optional<LabConfig> ReadRemote<LabConfig>(QuillGames::IRemoteConfig*);
template std::optional<AmberAnalysisConfig> ReadRemote<AmberAnalysisConfig>(QuillGames::IRemoteConfig*);
template std::optional<LevelScientists> ReadRemote<LevelScientists>(QuillGames::IRemoteConfig*);

} // namespace Cretavale::Lab
