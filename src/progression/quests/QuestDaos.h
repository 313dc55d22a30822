#pragma once

#include "database/TableMapping.h"

#include <cstdint>
#include <string>

namespace QuillGames::Quests
{

// The count of one active quest; the set of rows is the set of active quests.
struct QuestObjectiveDao
{
    std::string QuestId;
    int32_t CurrentProgress = 0;

    static const Database::TableMapping<QuestObjectiveDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<QuestObjectiveDao>("QuestObjectiveDao")
                                        .PrimaryKey("QuestId", &QuestObjectiveDao::QuestId)
                                        .Column("CurrentProgress", &QuestObjectiveDao::CurrentProgress);
        return mapping;
    }
};

// A quest on cooldown: how many picks are left before it may be picked again.
struct QuestCooldownSaveDao
{
    std::string QuestId;
    float CooldownCounter = 0;

    static const Database::TableMapping<QuestCooldownSaveDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<QuestCooldownSaveDao>("QuestCooldownSaveDao")
                                        .PrimaryKey("QuestId", &QuestCooldownSaveDao::QuestId)
                                        .Column("CooldownCounter", &QuestCooldownSaveDao::CooldownCounter);
        return mapping;
    }
};

} // namespace QuillGames::Quests
