/*
 * Gives the quest tests a complete run of the quest system over definitions they write themselves.
 * StartRun() builds the stores, the picker and the quest service from the fixture's fields, and
 * Restart() takes them down and builds them again on the same data. Randomness and credits are
 * replaced by a scripted generator and an in-memory ledger; both belong to the fixture and carry
 * over from one run to the next, while analytics begins empty in each.
 */
#pragma once

#include "tests/progression/ProgressionTestSupport.h"

#include "economy/game-credits/CreditsService.h"
#include "engine/core/Random.h"
#include "persistent-data/PersistentData.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/OnePerCategoryQuestPicker.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestProgressSave.h"
#include "progression/quests/QuestProviders.h"
#include "progression/quests/QuestSeams.h"
#include "progression/quests/QuestService.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedRandom.h"

#include <chrono>

namespace queststest
{

using namespace QuillGames::Quests;
using namespace Cretavale::DailyQuest;

// Title and text keys are derived from the id: Boxes gives BoxesTitle and BoxesText. The defaults
// mean no tags, no cooldown and 100 SOFT; a cooldown is counted in picks.
inline QuestConfig Config(const std::string& id, const std::string& objective, int amount,
                          std::vector<std::string> tags = {}, float cooldown = 0,
                          std::vector<QuestRewardConfig> rewards = {{"SOFT", 100}})
{
    QuestConfig config;
    config.QuestId = id;
    config.TitleLocalizationKey = id + "Title";
    config.DescriptionLocalizationKey = id + "Text";
    config.Objective = {objective, amount};
    config.Rewards = std::move(rewards);
    config.Tags = std::move(tags);
    config.RepetitionCooldown = cooldown;
    return config;
}

// The ledger's balances, as the quests' rewards credit them.
class Ledger final : public QuillGames::ICredits
{
public:
    // The ledger never calls a listener, so each registration can get the same id.
    engine::SubscriptionId AddCreditChangedListener(CreditChangedListener) override { return 1; }
    void RemoveCreditChangedListener(engine::SubscriptionId) override {}
    std::vector<std::string> CreditKeys() const override { return {}; }
    // Looks up without inserting, so asking for an unknown credit gives 0 and leaves the map as it
    // was, which matters where a test compares the whole map.
    double GetCreditValue(const std::string& name) const override
    {
        auto it = balances.find(name);
        return it == balances.end() ? 0 : it->second;
    }
    void AddCredits(const std::string& name, double value, const std::string& placement) override
    {
        balances[name] += value;
        placements.push_back(placement);
    }
    // Goes through the overload above so that this form leaves a placement as well.
    void AddCredits(const QuillGames::CreditAmount& amount, const std::string& placement) override
    {
        AddCredits(amount.Name(), amount.Amount(), placement);
    }
    // The bulk forms drop what they are given: neither balances nor placements change.
    void AddCredits(const QuillGames::CreditDictionary&, const std::string&) override {}
    void AddCredits(const std::vector<QuillGames::CreditAmount>&, const std::string&) override {}
    void SetCredits(const std::string& name, double value, const std::string&) override { balances[name] = value; }
    bool ExchangeCredits(const QuillGames::CreditDictionary&, const QuillGames::CreditDictionary&,
                         const std::string&) override
    {
        return false;
    }
    bool ExchangeCredits(const std::vector<QuillGames::CreditAmount>&, const std::vector<QuillGames::CreditAmount>&,
                         const std::string&) override
    {
        return false;
    }
    bool PlayerHasCredits(const QuillGames::CreditDictionary&) const override { return false; }
    bool PlayerHasCredits(const std::vector<QuillGames::CreditAmount>&) const override { return false; }
    engine::Task<void> Reset() override { return engine::CompletedTask(); }

    std::map<std::string, double> balances;
    std::vector<std::string> placements;
};

// A run with the game database, the key-value store, the credits and the quests built the way the start builds
// them, over the test's quest definitions. Restart() is a new run of the game on the same data folder.
class QuestsTest : public progressiontest::ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // The experience save outlives a single test, so it is cleared here to keep one test's
        // level out of the next.
        Cretavale::SaveManager::experienceSaveData = {};
        random = std::make_shared<testing_support::ScriptedRandom>();
        engine::Random::SetShared(random);
    }
    void TearDown() override
    {
        DropServices();
        // The generator is shared beyond this fixture, so it is detached here; otherwise later
        // draws would still come from this test's script.
        engine::Random::SetShared(nullptr);
        ProgressionTest::TearDown();
    }

    // Reads definitions when it is called, so a change to them takes effect with the next run. It
    // makes a new recorder but hands the same ledger to a new CreditsService.
    void StartRun()
    {
        analytics = std::make_shared<testing_support::RecordingAnalytics>();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        ServiceLocator::GameServices::RegisterService<Cretavale::CreditsService>(
            std::make_shared<Cretavale::CreditsService>(ledger));
        auto database = OpenDatabase();
        data = Await(QuillGames::Persistence::PersistentData::Create(database));
        ServiceLocator::GameServices::RegisterService<QuillGames::Persistence::IPersistentData>(data);
        events = std::make_shared<QuestProgressEvents>();
        picker = Await(OnePerCategoryQuestPicker::Create(database));
        auto questProvider = std::make_shared<RemoteConfigQuestProvider>(
            AvailableQuestsConfig{definitions}, std::make_shared<QuestObjectiveProvider>(events),
            std::make_shared<QuestRewardProvider>());
        quests = Await(QuestService::Create(questProvider, picker, database, analytics));
        // Picker and quest service refer to each other. The service takes the picker when it is
        // created, so the link back can only be set now.
        picker->SetQuestService(quests);
        ServiceLocator::GameServices::RegisterService<IQuestService>(quests);
    }
    // Lets go of users before what they use: the daily service first, the events last. The
    // generator, the recorder and the ledger stay.
    void DropServices()
    {
        daily.reset();
        quests.reset();
        picker.reset();
        data.reset();
        events.reset();
    }
    // The database is closed after the services that use it are dropped and before the engine
    // restarts. There is no Flush() call here, so tests that rely on stored rows make it first.
    void Restart()
    {
        DropServices();
        CloseDatabase();
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        StartRun();
    }
    std::vector<std::string> ActiveIds() const
    {
        std::vector<std::string> ids;
        for (const auto& quest : quests->ActiveQuests())
            ids.push_back(quest->Id());
        return ids;
    }
    // Searches the available quests, so it also finds those that are not active; a definition that
    // was left out gives null.
    QuestPtr Find(const std::string& id) const
    {
        for (const auto& quest : quests->AllAvailableQuests())
            if (quest->Id() == id)
                return quest;
        return nullptr;
    }
    void Raise(const char* address, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            events->Raise(address);
    }

    std::vector<QuestConfig> definitions;
    std::shared_ptr<testing_support::ScriptedRandom> random;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
    std::shared_ptr<Ledger> ledger = std::make_shared<Ledger>();
    std::shared_ptr<QuillGames::Persistence::PersistentData> data;
    std::shared_ptr<QuestProgressEvents> events;
    std::shared_ptr<OnePerCategoryQuestPicker> picker;
    std::shared_ptr<QuestService> quests;
    std::shared_ptr<DailyQuestService> daily;
};

} // namespace queststest
