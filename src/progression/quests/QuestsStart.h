#pragma once

#include "engine/async/Task.h"

namespace Cretavale::DailyQuest
{

// Row 23: the quests from "AvailableQuests" with the game's objectives, rewards and picker, registered under
// IQuestService and QuestService; the progress events the features raise, under QuestProgressEvents and
// Research::IQuestProgressEvents; then the daily quests from "DailyQuest", under DailyQuestService.
engine::Task<void> StartQuests();

} // namespace Cretavale::DailyQuest
