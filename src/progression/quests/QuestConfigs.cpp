/*
 * Converts quest definitions between JSON and the config structs through the from_json and to_json
 * functions that nlohmann::json finds by argument type. Reading starts at AvailableQuestsConfig
 * and descends by itself into each quest, its objective and its rewards.
 */
#include "progression/quests/QuestConfigs.h"

namespace QuillGames::Quests
{

namespace
{
// An absent or null member leaves the field as it was, while a value of the wrong type throws.
// With {"QuestId": "A", "Tags": null}, Tags stays empty and RepetitionCooldown stays 0.
template <class T> void Read(const nlohmann::json& json, const char* key, T& field)
{
    if (auto it = json.find(key); it != json.end() && !it->is_null())
        it->get_to(field);
}
} // namespace

void from_json(const nlohmann::json& json, QuestObjectiveConfig& record)
{
    Read(json, "ObjectiveId", record.ObjectiveId);
    Read(json, "ProgressAmountToComplete", record.ProgressAmountToComplete);
}

void from_json(const nlohmann::json& json, QuestRewardConfig& record)
{
    Read(json, "RewardId", record.RewardId);
    Read(json, "Amount", record.Amount);
}

void to_json(nlohmann::json& json, const QuestRewardConfig& record)
{
    // Both keys are written even for an empty id or a zero amount, so reading the result back
    // gives an equal record.
    json = nlohmann::json{{"RewardId", record.RewardId}, {"Amount", record.Amount}};
}

void from_json(const nlohmann::json& json, QuestConfig& record)
{
    Read(json, "QuestId", record.QuestId);
    Read(json, "TitleLocalizationKey", record.TitleLocalizationKey);
    Read(json, "DescriptionLocalizationKey", record.DescriptionLocalizationKey);
    Read(json, "Objective", record.Objective);
    Read(json, "Rewards", record.Rewards);
    Read(json, "Tags", record.Tags);
    Read(json, "RepetitionCooldown", record.RepetitionCooldown);
}

void from_json(const nlohmann::json& json, AvailableQuestsConfig& record)
{
    Read(json, "AvailableQuests", record.AvailableQuests);
}

} // namespace QuillGames::Quests
