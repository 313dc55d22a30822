#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Lab
{

// Remote value "Lab": hard currency per second of analysis left, per kind of box.
struct LabConfig
{
    static constexpr const char* Key = "Lab";
    float AmberInstantRevealHCCostPerSecond = 0;
    float FossilInstantRevealHCCostPerSecond = 0;
    float CollectionItemInstantRevealHCCostPerSecond = 0;
};
void from_json(const nlohmann::json& json, LabConfig& config);

// What the lab reads of the remote value "Amber": each digsite's analysis time of an amber box.
struct DigsiteAmberAnalysis
{
    int32_t DigsiteId = 0;
    int32_t AnalysisTimeInSeconds = 0;
};
struct AmberAnalysisConfig
{
    static constexpr const char* Key = "Amber";
    std::vector<DigsiteAmberAnalysis> DigsiteAmberSettings;
};
void from_json(const nlohmann::json& json, DigsiteAmberAnalysis& entry);
void from_json(const nlohmann::json& json, AmberAnalysisConfig& config);

// What the lab reads of the level table "LevelUpRewards": the scientists of each level, level 1 first.
struct LevelScientists
{
    static constexpr const char* Key = "LevelUpRewards";
    std::vector<int32_t> PerLevel;
};
void from_json(const nlohmann::json& json, LevelScientists& config);

// The registered remote configuration's record, or nothing (no remote configuration, no text, or a text that does
// not read even as the default).
template <class T> std::optional<T> ReadRemote(QuillGames::IRemoteConfig* remote);

} // namespace Cretavale::Lab
