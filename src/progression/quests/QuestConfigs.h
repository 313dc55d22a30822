#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace QuillGames::Quests
{

// The quest definitions as the remote value "AvailableQuests" holds them; property names are the field names. A
// member left out keeps its zero value.

// What a quest counts: the kind of game event ("COLLECT_AMBER", ...) and how many complete it.
struct QuestObjectiveConfig
{
    std::string ObjectiveId;
    int32_t ProgressAmountToComplete = 0;
};

// One reward: its kind ("SOFT", "RADAR", ...) and amount.
struct QuestRewardConfig
{
    std::string RewardId;
    int32_t Amount = 0;
    bool operator==(const QuestRewardConfig&) const = default;
};

struct QuestConfig
{
    std::string QuestId;
    std::string TitleLocalizationKey;
    std::string DescriptionLocalizationKey;
    QuestObjectiveConfig Objective;
    std::vector<QuestRewardConfig> Rewards;
    std::vector<std::string> Tags;
    // For how many later picks the quest stays out of the picks after it was picked.
    float RepetitionCooldown = 0;
};

// In the order the quests are offered to the picker.
struct AvailableQuestsConfig
{
    std::vector<QuestConfig> AvailableQuests;
};

void from_json(const nlohmann::json& json, QuestObjectiveConfig& record);
void from_json(const nlohmann::json& json, QuestRewardConfig& record);
void to_json(nlohmann::json& json, const QuestRewardConfig& record);
void from_json(const nlohmann::json& json, QuestConfig& record);
void from_json(const nlohmann::json& json, AvailableQuestsConfig& record);

} // namespace QuillGames::Quests
