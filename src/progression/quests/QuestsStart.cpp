/*
 * Brings up the quest feature: it reads the definitions, builds the quest service and its picker,
 * and puts the daily quests on top. The steps depend on each other, so the progress events are
 * registered before the first suspension and the quest service before the daily quests are
 * created.
 */
#include "progression/quests/QuestsStart.h"

#include "collection/research/ResearchSeams.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/OnePerCategoryQuestPicker.h"
#include "progression/quests/QuestProgressSave.h"
#include "progression/quests/QuestProviders.h"
#include "progression/quests/QuestService.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::DailyQuest
{

using namespace QuillGames::Quests;
using ServiceLocator::GameServices;

engine::Task<void> StartQuests()
{
    auto databaseProvider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    auto persistentData = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    // Analytics is not among the required services; the quest events are skipped without it.
    if (!databaseProvider || !remote || !persistentData)
        throw std::logic_error("the quests need the game database, the remote configuration and the key-value store");

    AvailableQuestsConfig available;
    try
    {
        // An absent value and an unreadable one end alike, with an empty configuration, so the
        // start goes on with no quests.
        available = remote->GetValue<AvailableQuestsConfig>("AvailableQuests").value_or(AvailableQuestsConfig{});
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("The remote value \"AvailableQuests\" cannot be read: ") + error.what(),
                           QuestProgressSave::LogTag);
    }

    auto events = std::make_shared<QuestProgressEvents>();
    // One object serves both interfaces, so progress raised through either reaches the objectives
    // built from it below.
    GameServices::RegisterService<QuestProgressEvents>(events);
    GameServices::RegisterService<Research::IQuestProgressEvents>(events);

    // The provider is copied here because the quest service takes it by move afterwards.
    std::shared_ptr<OnePerCategoryQuestPicker> picker = co_await OnePerCategoryQuestPicker::Create(databaseProvider);
    auto provider = std::make_shared<RemoteConfigQuestProvider>(
        std::move(available), std::make_shared<QuestObjectiveProvider>(events), std::make_shared<QuestRewardProvider>());
    std::shared_ptr<QuestService> quests =
        co_await QuestService::Create(std::move(provider), picker, std::move(databaseProvider), analytics);
    // Picker and service need each other, so the picker is made first and gets the service here,
    // before the daily quests can ask for a pick.
    picker->SetQuestService(quests);
    GameServices::RegisterService<QuestService>(quests);
    GameServices::RegisterService<IQuestService>(quests);

    GameServices::RegisterService<DailyQuestService>(
        DailyQuestService::Create(quests, std::move(persistentData), *remote, std::move(analytics)));
}

} // namespace Cretavale::DailyQuest
