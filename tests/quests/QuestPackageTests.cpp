/*
 * Runs the quest service against the game database and checks what picking, counting, completing
 * and restarting leave behind. Tests pick quests through the service, raise events by address and
 * read the result back from the objective, the recorded analytics or, after Flush(), the tables.
 * The last test leaves picking aside: it builds rewards from configs and gives them, with fakes
 * standing in for the power-ups and the visitor boost.
 */
#include "QuestTestSupport.h"

namespace
{

using namespace queststest;
using Events = Cretavale::DailyQuest::QuestEventAddresses;

class QuestPackageTest : public QuestsTest
{
protected:
    void SetUp() override
    {
        QuestsTest::SetUp();
        // Both amounts are above 1 so that a quest can be left half done: two raises leave Boxes
        // at 2 of 3 and complete Amber.
        definitions = {Config("Boxes", "OPEN_LAB_BOX", 3, {"lab"}), Config("Amber", "COLLECT_AMBER", 2, {"amber"})};
    }
};

TEST_F(QuestPackageTest, FirstRunHasNoActiveQuestsUntilPicked)
{
    StartRun();
    EXPECT_FALSE(quests->HasActiveQuests());
    EXPECT_EQ(quests->AllAvailableQuests().size(), 2u);
    Raise(Events::OpenLabBox);
    EXPECT_TRUE(analytics->events.empty()) << "nothing is active, so nothing counts";
}

TEST_F(QuestPackageTest, EventsAreCountedIntoTheTableAndRestoredAfterARestart)
{
    StartRun();
    random->picks = {0, 0};
    quests->PickNewActiveQuestsAndStartTracking(2);
    ASSERT_EQ(ActiveIds(), (std::vector<std::string>{"Boxes", "Amber"}));
    Raise(Events::OpenLabBox, 2);
    Raise(Events::CollectedAmber, 2);
    // The counts are read with SQL below, so they have to be flushed to the table first.
    Flush();
    EXPECT_EQ(Sql("SELECT CurrentProgress FROM QuestObjectiveDao WHERE QuestId = 'Boxes'"), 2);
    EXPECT_EQ(Sql("SELECT CurrentProgress FROM QuestObjectiveDao WHERE QuestId = 'Amber'"), 2);

    Restart();
    ASSERT_TRUE(quests->HasActiveQuests());
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"Boxes", "Amber"})) << "in the order of the definitions";
    EXPECT_EQ(Find("Boxes")->Objective()->TrackedValueCurrentAmount(), 2);
    // The complete one has no listener and sends nothing; the other goes on counting.
    auto* amber = dynamic_cast<QuestObjective*>(Find("Amber")->Objective().get());
    EXPECT_TRUE(amber->IsQuestComplete());
    EXPECT_FALSE(amber->IsTracking());
    Raise(Events::CollectedAmber);
    // The restart gave the run a new recorder, so this stays empty only if the complete quest did
    // not hear the raise.
    EXPECT_TRUE(analytics->events.empty());
    Raise(Events::OpenLabBox);
    EXPECT_TRUE(Find("Boxes")->IsQuestObjectiveComplete());
}

TEST_F(QuestPackageTest, TheCompletingStepReportsProgressThenCompletionAndStopsCounting)
{
    StartRun();
    random->picks = {0};
    quests->PickNewActiveQuestsAndStartTracking(1);
    const QuestPtr boxes = Find("Boxes");
    std::vector<std::string> order;
    // The callback notes how many analytics events exist when it runs. It finds 3, the progress
    // lines, so it comes before quest_completed is recorded.
    boxes->Objective()->OnQuestCompleted() = [&](const std::string& id)
    { order.push_back("callback " + id + " after " + std::to_string(analytics->events.size())); };
    // Five raises against a goal of 3: the last two must add neither a line nor a count.
    Raise(Events::OpenLabBox, 5);
    EXPECT_EQ(analytics->Lines(), (std::vector<std::string>{
                                      "ql_quest_progressed quest_id=Boxes quest_new_progress=1",
                                      "ql_quest_progressed quest_id=Boxes quest_new_progress=2",
                                      "ql_quest_progressed quest_id=Boxes quest_new_progress=3",
                                      "ql_quest_completed quest_id=Boxes",
                                  }));
    EXPECT_EQ(order, (std::vector<std::string>{"callback Boxes after 3"}));
    EXPECT_EQ(boxes->Objective()->TrackedValueCurrentAmount(), 3);
    EXPECT_FLOAT_EQ(boxes->Objective()->GetQuestProgressPercentage(), 1.0f);
}

TEST_F(QuestPackageTest, TrackingTwiceListensOnce)
{
    StartRun();
    random->picks = {0};
    quests->PickNewActiveQuestsAndStartTracking(1);
    // Picking has already started the tracking, so these are the second and third start. One raise
    // would count 3 if each of them had added a listener.
    Find("Boxes")->StartTrackingObjective();
    Find("Boxes")->StartTrackingObjective();
    Raise(Events::OpenLabBox);
    EXPECT_EQ(Find("Boxes")->Objective()->TrackedValueCurrentAmount(), 1);
    EXPECT_EQ(events->Get(Events::OpenLabBox)->ListenerCount(), 1u);
}

TEST_F(QuestPackageTest, ANewPickClearsEveryCountAlsoOfQuestsPickedAgain)
{
    StartRun();
    random->picks = {0, 0};
    quests->PickNewActiveQuestsAndStartTracking(2);
    Raise(Events::OpenLabBox, 2);
    // Only two quests are defined, so the second pick must take both again. Boxes goes from 2 back
    // to 0, and two rows with a sum of 0 show that the first pick's rows are gone.
    random->picks = {0, 0};
    quests->PickNewActiveQuestsAndStartTracking(2);
    EXPECT_EQ(Find("Boxes")->Objective()->TrackedValueCurrentAmount(), 0);
    Flush();
    EXPECT_EQ(CountRows("QuestObjectiveDao"), 2) << "the clear runs before the new rows";
    EXPECT_EQ(Sql("SELECT sum(CurrentProgress) FROM QuestObjectiveDao"), 0);
}

TEST_F(QuestPackageTest, ARowOfAQuestNoLongerDefinedIsNotActive)
{
    StartRun();
    random->picks = {0, 0};
    quests->PickNewActiveQuestsAndStartTracking(2);
    Flush();
    // The table still holds a row for Amber, but Restart() builds the provider from this shorter
    // list, so the row has no quest to restore. The list has to change before the restart.
    definitions = {Config("Boxes", "OPEN_LAB_BOX", 3, {"lab"})};
    Restart();
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"Boxes"}));
}

TEST_F(QuestPackageTest, DefinitionsTheGameCannotBuildAreLeftOutAndTheRestStay)
{
    // Each addition is unusable in another way: an unknown objective, an unknown reward and an id
    // already in use.
    definitions.push_back(Config("Dance", "DANCE", 1));
    definitions.push_back(Config("Gold", "OPEN_LAB_BOX", 1, {}, 0, {{"GOLD", 5}}));
    definitions.push_back(Config("Boxes", "OPEN_LAB_BOX", 1)); // listed twice
    StartRun();
    std::vector<std::string> ids;
    for (const auto& quest : quests->AllAvailableQuests())
        ids.push_back(quest->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"Boxes", "Amber"}));
    // Config() sets no icon, so the path comes from the objective's name behind a QuestIcon_
    // prefix.
    EXPECT_EQ(Find("Amber")->ViewParams().IconPath, "QuestIcon_COLLECT_AMBER");
}

TEST_F(QuestPackageTest, AThrowingListenerDoesNotTakeTheEventFromTheQuests)
{
    StartRun();
    random->picks = {0};
    quests->PickNewActiveQuestsAndStartTracking(1);
    auto event = events->Get(Events::OpenLabBox);
    // The exception must neither leave Raise(), which would fail the test, nor stop the listeners
    // that come after this one.
    auto id = event->RegisterListener([] { throw std::runtime_error("a broken listener"); });
    event->UnregisterListener(0);
    // The broken listener came after the quest's: re-register the quest so it comes after it as well.
    Find("Boxes")->StopTrackingObjective();
    Find("Boxes")->StartTrackingObjective();
    Raise(Events::OpenLabBox);
    EXPECT_EQ(Find("Boxes")->Objective()->TrackedValueCurrentAmount(), 1);
    event->UnregisterListener(id);
}

} // namespace

namespace
{

using namespace queststest;

// The power-ups and the visitor boost as the dig and the museum will answer them.
struct FakePowerUps final : Cretavale::DailyQuest::IQuestPowerUps
{
    void AcquireRadar(int32_t amount) override { radars += amount; }
    int32_t radars = 0;
};
struct FakeBoost final : Cretavale::DailyQuest::IVisitorBoostReward
{
    int32_t CurrentBoostReward() const override { return amount; }
    int32_t amount = 0;
};

TEST_F(QuestsTest, EachRewardIdGivesWhatItNames)
{
    StartRun();
    auto powerUps = std::make_shared<FakePowerUps>();
    auto boost = std::make_shared<FakeBoost>();
    boost->amount = 420;
    ServiceLocator::GameServices::RegisterService<Cretavale::DailyQuest::IQuestPowerUps>(powerUps);
    ServiceLocator::GameServices::RegisterService<Cretavale::DailyQuest::IVisitorBoostReward>(boost);
    struct Case
    {
        QuestRewardConfig config;
        std::string credit;
        int amount;
    };
    // The amount 1 of SOFT_VISITORSBOOST gives way to the boost's 420. RADAR is described under
    // another name and goes to the power-ups, not to the ledger.
    for (const Case& c : std::vector<Case>{{{"SOFT", 10}, "SOFT", 10},
                                           {{"RESEARCH", 20}, "RESEARCH", 20},
                                           {{"HARD", 3}, "HARD", 3},
                                           {{"RADAR", 2}, "POWER_UP_RADAR", 2},
                                           {{"SOFT_VISITORSBOOST", 1}, "SOFT", 420}})
    {
        QuestRewardPtr reward = QuestRewardProvider::GetRewardFromConfig(c.config);
        EXPECT_EQ(QuestRewardProvider::Describe(*reward), (Cretavale::CreditAmount{c.credit, c.amount}))
            << c.config.RewardId;
        reward->Give();
    }
    // SOFT is 10 + 420 = 430. Five rewards leave four placements, because the radar bypasses the
    // ledger.
    EXPECT_EQ(ledger->balances, (std::map<std::string, double>{{"SOFT", 430}, {"RESEARCH", 20}, {"HARD", 3}}));
    EXPECT_EQ(ledger->placements, std::vector<std::string>(4, "QuestReward"));
    EXPECT_EQ(powerUps->radars, 2);
    // The boost's amount is read when the reward is built, not when it is given.
    QuestRewardPtr built = QuestRewardProvider::GetRewardFromConfig({"SOFT_VISITORSBOOST", 1});
    boost->amount = 999;
    EXPECT_EQ(QuestRewardProvider::Describe(*built).Amount, 420);
    // GOLD throws here, whereas in a quest definition it just leaves that quest out of the list.
    EXPECT_THROW(QuestRewardProvider::GetRewardFromConfig({"GOLD", 1}), std::invalid_argument);
}

} // namespace
