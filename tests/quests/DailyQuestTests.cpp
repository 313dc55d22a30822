/*
 * Checks how quests are drawn for a day and how the daily cycle starts, ends, pays and survives
 * restarts. The picker tests set definitions, call StartRun(), script or seed the random draws and
 * compare the ids that come back. The daily tests put the clock at a chosen second, build the
 * service with StartDaily(), raise progress events and claim slots by index. Clock, remote config
 * and level have to be set before StartDaily(), because the service settles the current day while
 * it is being created.
 */
#include "QuestTestSupport.h"

#include "services/remote-config/IRemoteConfig.h"

#include <set>

namespace
{

using namespace queststest;
using Cretavale::ProgressionTrack::ExperienceManager;
using Cretavale::ProgressionTrack::LevelInfosService;
using Events = Cretavale::DailyQuest::QuestEventAddresses;

constexpr int64_t NewYear = 1767225600; // 2026-01-01 00:00:00 UTC, a midnight

class PickerTest : public QuestsTest
{
protected:
    std::vector<std::string> Pick(int amount)
    {
        std::vector<std::string> ids;
        for (const auto& quest : picker->PickQuests(amount))
            ids.push_back(quest->Id());
        return ids;
    }
};

TEST_F(PickerTest, TwoQuestsOfOneTagAreNeverPickedTogetherWhileAnotherTagIsFree)
{
    // Four distinct tags for three picks, so a set without both A1 and A2 can always be formed.
    // All cooldowns are 0, so earlier seeds do not put a quest on a rest of several picks.
    definitions = {Config("A1", "OPEN_LAB_BOX", 1, {"A"}), Config("A2", "OPEN_LAB_BOX", 1, {"A"}),
                   Config("B", "OPEN_LAB_BOX", 1, {"B"}), Config("C", "OPEN_LAB_BOX", 1, {"C"}),
                   Config("D", "OPEN_LAB_BOX", 1, {"D"})};
    StartRun();
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        random = std::make_shared<testing_support::ScriptedRandom>(seed);
        engine::Random::SetShared(random);
        std::vector<std::string> ids = Pick(3);
        ASSERT_EQ(ids.size(), 3u);
        const bool both = std::count(ids.begin(), ids.end(), "A1") && std::count(ids.begin(), ids.end(), "A2");
        EXPECT_FALSE(both) << "seed " << seed;
    }
}

TEST_F(PickerTest, ADrawSharingATagTakesTheFirstQuestOfAnotherTag)
{
    definitions = {Config("A1", "OPEN_LAB_BOX", 1, {"A"}), Config("A2", "OPEN_LAB_BOX", 1, {"A"}),
                   Config("B", "OPEN_LAB_BOX", 1, {"B"})};
    StartRun();
    // The first 0 takes A1; the second lands on A2, which shares tag A, so the pick moves on to B.
    random->picks = {0, 0};
    EXPECT_EQ(Pick(2), (std::vector<std::string>{"A1", "B"}));
}

TEST_F(PickerTest, WhenEveryQuestSharesAPickedTagThePickRelaxesInsteadOfReturningFewer)
{
    definitions = {Config("A1", "OPEN_LAB_BOX", 1, {"A"}), Config("A2", "OPEN_LAB_BOX", 1, {"A"}),
                   Config("A3", "OPEN_LAB_BOX", 1, {"A", "B"})};
    StartRun();
    // Index 2 takes A3, which carries both tags. A1 and A2 share A with it, so no candidate with a
    // free tag is left, yet the two zeros still take them in order.
    random->picks = {2, 0, 0};
    EXPECT_EQ(Pick(3), (std::vector<std::string>{"A3", "A1", "A2"}));
}

TEST_F(PickerTest, ACooldownCountsPicksAndSurvivesARestart)
{
    definitions = {Config("X", "OPEN_LAB_BOX", 1, {}, 3), Config("Y", "OPEN_LAB_BOX", 1), Config("Z", "OPEN_LAB_BOX", 1)};
    StartRun();
    random->picks = {0};
    ASSERT_EQ(Pick(1), (std::vector<std::string>{"X"}));
    Flush();
    EXPECT_EQ(CountRows("QuestCooldownSaveDao"), 1);
    Restart();
    std::vector<std::string> next;
    for (int i = 0; i < 3; ++i)
    {
        // Each script starts with index 0, yet Z follows Y: the quest picked last does not come
        // straight back here, even with a cooldown of 0.
        random->picks = {0, 0, 0};
        next.push_back(Pick(1).at(0));
    }
    EXPECT_EQ(next, (std::vector<std::string>{"Y", "Z", "Y"})) << "X stays out for the next three picks";
    random->picks = {0};
    EXPECT_EQ(Pick(1), (std::vector<std::string>{"X"})) << "and may come back at the fourth";
}

TEST_F(PickerTest, TooFewQuestsOffCooldownAreMadeUpFromTheRestAndNeverRepeatInOnePick)
{
    // Both quests rest for nine picks after the first draw, so the second draw finds none off
    // cooldown and has to reuse them.
    definitions = {Config("P", "OPEN_LAB_BOX", 1, {}, 9), Config("Q", "OPEN_LAB_BOX", 1, {}, 9)};
    StartRun();
    random->picks = {0, 0};
    ASSERT_EQ(Pick(2).size(), 2u);
    random->picks = {0, 0, 0, 0};
    std::vector<std::string> again = Pick(2);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<std::string>{"P", "Q"}));
    random->picks = {};
    EXPECT_EQ(Pick(5).size(), 2u) << "fewer only when there are not that many quests at all";
    EXPECT_TRUE(Pick(0).empty());
}

// The daily cycle, on the test's clock.
class DailyTest : public QuestsTest
{
protected:
    void SetUp() override
    {
        QuestsTest::SetUp();
        // Four quests with four tags against a daily limit of three: a day's draw leaves one out,
        // and no tag rule interferes. Amber and the daily reward both pay HARD, while the other
        // balances each point to one quest.
        definitions = {Config("Boxes", "OPEN_LAB_BOX", 2, {"lab"}, 0, {{"SOFT", 150}}),
                       Config("Amber", "COLLECT_AMBER", 1, {"amber"}, 0, {{"HARD", 3}}),
                       Config("Dna", "DNA_ACQUIRE", 1, {"dna"}, 0, {{"RESEARCH", 20}}),
                       Config("Radar", "RADAR_USE", 1, {"radar"}, 0, {{"RADAR", 1}})};
        remote = progressiontest::ShippedRemoteConfig();
        remote->remote["DailyQuest"] =
            R"({"DailyQuestAmountLimit":3,"PossibleRewards":[{"RewardId":"HARD","Amount":10}]})";
        SetLevel(3);
        At(NewYear + 12 * 3600);
    }
    void SetLevel(int level)
    {
        // The save data counts levels from 0, so level 3 is stored as 2.
        Cretavale::SaveManager::experienceSaveData.currentLevelIndex = level - 1;
        Cretavale::SaveManager::experienceSaveData.currentXP = 0;
    }
    void At(int64_t epoch) { clock_->Set(engine::ISystemClock::TimePoint(std::chrono::seconds(epoch))); }
    // Remote config and levels are registered, and the experience manager initialised, before the
    // quests and the daily service are built on them. The subscription comes after Create(), so a
    // day started during creation is not in newDays, which counts the days that begin later in the
    // run.
    void StartDaily()
    {
        ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
        ServiceLocator::GameServices::RegisterService<LevelInfosService>(
            std::make_shared<LevelInfosService>(*remote, 2));
        ExperienceManager::Instance()->Init();
        StartRun();
        daily = DailyQuestService::Create(quests, data, *remote, analytics);
        newDays = 0;
        newDay = daily->OnNewDailyQuestStarted.Subscribe([this] { ++newDays; });
    }
    // Ends the run and begins another on the same data. The subscription goes before the service
    // it listens to, and Flush() runs before the database closes. StartDaily() calls StartRun()
    // again after Restart(), so analytics then holds events of the new run only. The clock is left
    // alone; a test moves it with At() first.
    void RestartDaily()
    {
        newDay.Reset();
        daily.reset();
        Flush();
        // The older save files are read again by a new run; the level is the test's.
        const int level = Cretavale::SaveManager::experienceSaveData.GetCurrentLevel();
        Restart();
        daily.reset();
        SetLevel(level);
        StartDaily();
    }
    // Every quest of the day made complete.
    void CompleteAll()
    {
        // Two raises are enough for each: Boxes needs 2, the others 1. The event of the quest that
        // was not drawn is raised as well and does not change the day.
        for (const char* address : {Events::OpenLabBox, Events::CollectedAmber, Events::DnaAcquire, Events::RadarUse})
            Raise(address, 2);
    }
    // Gives the quest's slot in today's set, which is the index the collect calls take, or -1 when
    // it was not drawn. TryCollectQuest() refuses -1, so a missing quest fails the expectation.
    int IndexOf(const std::string& id)
    {
        const auto& active = daily->GetDailyQuests();
        for (size_t i = 0; i < active.size(); ++i)
            if (active[i]->Id() == id)
                return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<testing_support::FakeRemoteConfig> remote;
    engine::Subscription newDay;
    int newDays = 0;
};

TEST_F(DailyTest, ADayEndsAtTheNextMidnightUtc)
{
    struct Case
    {
        int64_t secondsIntoDay;
        int64_t remaining;
    };
    At(NewYear + 9 * 86400);
    StartDaily();
    // Day 9 ends at the start of day 10, and each case moves on by two days, so each check finds
    // the stored end already passed. The second case falls exactly on a midnight and gets the full
    // 86400 seconds.
    int64_t day = 10;
    for (Case c : {Case{86400 - 30, 30}, Case{0, 86400}, Case{12 * 3600, 12 * 3600}, Case{1, 86399}})
    {
        At(NewYear + day * 86400 + c.secondsIntoDay);
        daily->CheckDayEnd();
        EXPECT_EQ(daily->GetTimeLimitRemaining(), c.remaining) << c.secondsIntoDay;
        EXPECT_EQ(data->GetValue<int64_t>(DailyQuestService::TimeLimitKey, 0), NewYear + (day + 1) * 86400);
        day += 2;
    }
    EXPECT_EQ(newDays, 4);
}

TEST_F(DailyTest, BelowTheQuestsLevelThereAreNoQuestsAndTheLevelUpStartsTheFirstDay)
{
    const int questsLevel = LevelInfosService(*remote, 2).GetFeatureUnlockLevel("Quests");
    ASSERT_GT(questsLevel, 1);
    SetLevel(questsLevel - 1);
    StartDaily();
    EXPECT_FALSE(daily->IsRunning());
    EXPECT_FALSE(quests->HasActiveQuests());
    EXPECT_FALSE(data->HasValue(DailyQuestService::TimeLimitKey));

    // With currentXP at 0, this total lifts the player by exactly one level. No Step() follows, so
    // the first day must start within the level-up itself, after the subscription, which makes
    // newDays 1.
    ExperienceManager::Instance()->AddXp(
        ServiceLocator::GameServices::GetService<LevelInfosService>()->GetTotalXpForNextLevel(questsLevel - 1));
    ASSERT_EQ(ExperienceManager::Instance()->GetCurrentLevel(), questsLevel);
    EXPECT_TRUE(daily->IsRunning());
    EXPECT_EQ(daily->GetDailyQuests().size(), 3u);
    EXPECT_EQ(analytics->Named("quest_available").size(), 3u);
    EXPECT_EQ(newDays, 1);
}

TEST_F(DailyTest, ARestartBeforeMidnightKeepsTheDayAndOneAfterStartsExactlyOneNewDay)
{
    StartDaily();
    random->picks = {};
    const std::vector<std::string> first = ActiveIds();
    ASSERT_EQ(first.size(), 3u);
    Raise(Events::OpenLabBox, 2);
    ASSERT_TRUE(daily->TryCollectQuest(IndexOf("Boxes")));

    At(NewYear + 86400 - 1);
    RestartDaily();
    EXPECT_EQ(ActiveIds(), first);
    EXPECT_TRUE(daily->IsQuestCollected(IndexOf("Boxes")));
    EXPECT_TRUE(analytics->Named("quest_available").empty());

    // Closed over three midnights: one new day, not three.
    At(NewYear + 3 * 86400 + 60);
    RestartDaily();
    EXPECT_TRUE(daily->IsRunning());
    EXPECT_EQ(analytics->Named("quest_available").size(), 3u) << "one new day of three quests";
    EXPECT_EQ(daily->GetQuestsCollectedAmount(), 0);
    EXPECT_FALSE(daily->GetRewardCollected());
    EXPECT_EQ(daily->GetTimeLimitRemaining(), 86400 - 60);
    for (const auto& quest : daily->GetDailyQuests())
        EXPECT_EQ(quest->Objective()->TrackedValueCurrentAmount(), 0) << quest->Id();
}

TEST_F(DailyTest, AClockSetBackNeverGivesASecondSetForOneDay)
{
    StartDaily();
    At(NewYear + 86400 + 5); // past midnight: the next day
    Step(1.5);
    Step(1.5);
    ASSERT_EQ(newDays, 1);
    const std::vector<std::string> today = ActiveIds();

    At(NewYear + 12 * 3600); // set back into the day before
    Step(1.5);
    RestartDaily();
    Step(1.5);
    // newDays begins again at 0 in RestartDaily(), so it covers the last step; a set dealt while
    // the service is created would appear in quest_available instead.
    EXPECT_EQ(newDays, 0);
    EXPECT_TRUE(analytics->Named("quest_available").empty());
    EXPECT_EQ(ActiveIds(), today);
    // The stored end is the midnight that opens day 2, which is 172800 - 43200 = 129600 seconds
    // away from noon on day 0.
    EXPECT_EQ(daily->GetTimeLimitRemaining(), 86400 + 12 * 3600) << "the day keeps its stored end";
}

TEST_F(DailyTest, TheDayEndsOnTheWallClockWhileTheGameRuns)
{
    At(NewYear + 86400 - 30);
    StartDaily();
    std::vector<std::string> seen;
    auto ended = daily->OnDailyQuestTimeLimitReached.Subscribe([&] { seen.push_back("ended"); });
    Step(1.5);
    EXPECT_TRUE(seen.empty());
    At(NewYear + 86400);
    Step(1.5);
    Step(1.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(newDays, 1);
    EXPECT_EQ(daily->GetTimeLimitRemaining(), 86400);
}

TEST_F(DailyTest, AQuestPaysOnceAndOnlyWhenComplete)
{
    StartDaily();
    const int boxes = IndexOf("Boxes");
    ASSERT_GE(boxes, 0);
    EXPECT_FALSE(daily->TryCollectQuest(boxes)) << "not complete yet";
    Raise(Events::OpenLabBox);
    EXPECT_FALSE(daily->TryCollectQuest(boxes));
    Raise(Events::OpenLabBox);
    EXPECT_TRUE(daily->TryCollectQuest(boxes));
    EXPECT_FALSE(daily->TryCollectQuest(boxes));
    EXPECT_FALSE(daily->TryCollectQuest(-1));
    EXPECT_FALSE(daily->TryCollectQuest(7));
    EXPECT_EQ(ledger->balances["SOFT"], 150);
    EXPECT_EQ(analytics->Named("quest_collected").size(), 1u);

    RestartDaily();
    EXPECT_FALSE(daily->TryCollectQuest(IndexOf("Boxes"))) << "a restart does not pay it again";
    // The ledger outlives a restart, so a second payment would read 300 here.
    EXPECT_EQ(ledger->balances["SOFT"], 150);
}

TEST_F(DailyTest, ACollectedMarkStaysOnItsQuestAcrossARestartWhateverOrderTheDayWasDrawnIn)
{
    // Each number indexes what is left: 3 of Boxes, Amber, Dna, Radar is Radar, 2 of the remaining
    // three is Dna, 1 of Boxes and Amber is Amber. Collected marks are stored by slot, so a
    // changed order after the restart would put Radar's mark on another quest.
    random->picks = {3, 2, 1}; // Radar, Dna, Amber: the reverse of their definitions
    StartDaily();
    const std::vector<std::string> drawn = ActiveIds();
    ASSERT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), (std::set<std::string>{"Radar", "Dna", "Amber"}));
    CompleteAll();
    ASSERT_TRUE(daily->TryCollectQuest(IndexOf("Radar")));

    RestartDaily();
    EXPECT_EQ(ActiveIds(), drawn) << "each slot names the quest it named before";
    EXPECT_TRUE(daily->IsQuestCollected(IndexOf("Radar")));
    EXPECT_FALSE(daily->TryCollectQuest(IndexOf("Radar"))) << "collected before the restart";
    EXPECT_FALSE(daily->IsQuestCollected(IndexOf("Amber")));
    EXPECT_TRUE(daily->TryCollectQuest(IndexOf("Amber")));
    EXPECT_EQ(ledger->balances["HARD"], 3) << "Amber's reward, once";
}

TEST_F(DailyTest, TheDailyRewardPaysOnceADayAfterEveryQuest)
{
    StartDaily();
    CompleteAll();
    EXPECT_FALSE(daily->OnDailyQuestCollected()) << "no quest collected yet";
    for (int i = 0; i < 3; ++i)
        daily->TryCollectQuest(i);
    ASSERT_TRUE(daily->AreAllDailyQuestsCollected());
    EXPECT_TRUE(daily->OnDailyQuestCollected());
    EXPECT_FALSE(daily->OnDailyQuestCollected());
    EXPECT_EQ(analytics->Lines("quest_collected_all").size(), 1u);
    // Taken after the day's reward was paid, so equality at the end shows that the refused claim
    // of the next day credited nothing.
    const double hard = ledger->balances["HARD"];

    At(NewYear + 86400);
    Step(1.5);
    Step(1.5);
    EXPECT_FALSE(daily->GetRewardCollected()) << "the next day has its own";
    EXPECT_FALSE(daily->OnDailyQuestCollected());
    EXPECT_EQ(ledger->balances["HARD"], hard);
}

TEST_F(DailyTest, ProgressCountedWithoutAnyScreenIsKeptAndCompletionIsReported)
{
    StartDaily();
    ASSERT_EQ(ActiveIds(), (std::vector<std::string>{"Boxes", "Amber", "Dna"})) << "first of the pool each draw";
    int changes = 0;
    auto changed = daily->OnDailyQuestProgressChanged.Subscribe([&] { ++changes; });
    Raise(Events::OpenLabBox, 2);
    EXPECT_EQ(analytics->Named("quest_completed").size(), 1u);
    // Two raises give one notice, so a listener cannot treat a call as one counted step.
    EXPECT_EQ(changes, 1);
    RestartDaily();
    EXPECT_TRUE(daily->GetDailyQuests()[0]->IsQuestObjectiveComplete());
    EXPECT_TRUE(daily->TryCollectQuest(0));
}

TEST_F(DailyTest, StoredSlotsOfAnotherLengthFollowTheActiveQuestsAndDebugProgressIsClamped)
{
    StartDaily();
    // Five marks are stored for a day with three quests. Loading keeps the first three, and the
    // true in the fifth slot is dropped.
    data->SetValue(DailyQuestService::QuestsCollectedKey, std::vector<bool>{true, false, false, false, true});
    RestartDaily();
    EXPECT_EQ(daily->GetCollectedQuests(), (std::vector<bool>{true, false, false}));
    daily->SetDebugProgress(99);
    EXPECT_EQ(daily->DebugProgress(), 3);
}

TEST_F(DailyTest, ADailyConfigWithoutUsableRewardsFallsBackAndStillRuns)
{
    // Neither value is usable: the limit of 0 becomes 3, and GOLD is not a reward id the game can
    // build, so HARD takes its place.
    remote->remote["DailyQuest"] = R"({"DailyQuestAmountLimit":0,"PossibleRewards":[{"RewardId":"GOLD","Amount":1}]})";
    StartDaily();
    EXPECT_EQ(daily->DailyQuestAmountLimit(), 3);
    ASSERT_TRUE(daily->GetDailyRewardConfig());
    EXPECT_EQ(daily->GetDailyRewardConfig()->RewardId, "HARD");
}

} // namespace
