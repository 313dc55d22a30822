/*
 * Tests how the experience manager turns XP into levels, credits, flags and events. The fixture
 * registers a fake remote config, recording analytics and a credits service on a recording ledger;
 * the ledger, the analytics and the manager's own events all write to one journal. Journal lines
 * carry the level, XP and flags stored at that moment, so a test can check the order of the writes
 * and not just the result. A test picks its level table with UseTable before it adds XP, often a
 * tiny one built with Level, and Store places the player at a chosen level and XP.
 */
#include "ProgressionTestSupport.h"
#include "economy/game-credits/CreditsService.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "ql-manager/QLManager.h"
#include "support/RecordingAnalytics.h"

namespace
{

using namespace Cretavale;
using namespace Cretavale::ProgressionTrack;
using progressiontest::Journal;

// The ledger under the credits service: every add goes to the journal.
class RecordingLedger final : public QuillGames::ICredits
{
public:
    // The journal is borrowed and must outlive the ledger.
    explicit RecordingLedger(Journal* journal) : journal_(journal) {}

    // Listeners are accepted but never called; tests read the balances directly.
    engine::SubscriptionId AddCreditChangedListener(CreditChangedListener) override { return 1; }
    void RemoveCreditChangedListener(engine::SubscriptionId) override {}
    std::vector<std::string> CreditKeys() const override { return {}; }
    // A currency that was never credited reads as 0.
    double GetCreditValue(const std::string& name) const override
    {
        auto it = balances.find(name);
        return it == balances.end() ? 0 : it->second;
    }
    void AddCredits(const std::string& name, double value, const std::string& placement) override
    {
        // The balance changes before the line is written. The cut to a whole number is for the
        // journal only: a credit of 2.7 would add 2.7 and read 2.
        balances[name] += value;
        journal_->push_back("credit " + name + " " + std::to_string(static_cast<int>(value)) + " " + placement +
                            (state ? " | " + state() : ""));
    }
    void AddCredits(const QuillGames::CreditAmount& amount, const std::string& placement) override
    {
        AddCredits(amount.Name(), amount.Amount(), placement);
    }
    // Level-ups are expected to credit one currency at a time. The bulk forms and SetCredits fail
    // the test, because they would change balances without a journal line.
    void AddCredits(const QuillGames::CreditDictionary&, const std::string&) override { ADD_FAILURE(); }
    void AddCredits(const std::vector<QuillGames::CreditAmount>&, const std::string&) override { ADD_FAILURE(); }
    void SetCredits(const std::string&, double, const std::string&) override { ADD_FAILURE(); }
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
    // While this is empty, a journal line ends after the placement.
    std::function<std::string()> state;

private:
    Journal* journal_;
};

// SetUp registers no level table: a test that needs one calls UseTable first, and the test of a
// missing table leaves that out.
class ExperienceTest : public progressiontest::ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        remote = progressiontest::ShippedRemoteConfig();
        analytics = std::make_shared<testing_support::RecordingAnalytics>();
        ledger = std::make_shared<RecordingLedger>(&journal);
        // The state is read when the call arrives, so the line shows what had been written before
        // it.
        analytics->onCall = [this](const std::string& line) { journal.push_back(line + " | " + State()); };
        ledger->state = [] { return State(); };
        ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        // The real credits service sits on the recording ledger, so credits take the game's own
        // path up to the last step.
        ServiceLocator::GameServices::RegisterService<CreditsService>(std::make_shared<CreditsService>(ledger));
    }

    // The level table: the shipped one unless a test gives its own.
    void UseTable(std::optional<LevelInfos> infos = std::nullopt)
    {
        table =
            infos ? std::make_shared<LevelInfosService>(*infos, 0) : std::make_shared<LevelInfosService>(*remote, 2);
        // Tests may call this again with another table; the kept pointer then follows the new one.
        ServiceLocator::GameServices::RegisterService<LevelInfosService>(table);
    }
    // Subscribes on the first call only, so a test that calls this in a loop does not get its
    // journal lines twice. The first call has to come before the XP is added, or that gain's
    // events go unrecorded.
    ExperienceManager& Experience()
    {
        ExperienceManager* experience = ExperienceManager::Instance();
        if (!subscribed)
        {
            subscribed = true;
            levelUps = experience->OnLevelUp.Subscribe([this] { journal.push_back("OnLevelUp | " + State()); });
            xpChanges = experience->OnXpChanged.Subscribe([this] { journal.push_back("OnXpChanged | " + State()); });
            track = experience->OnProgressionTrackRequested.Subscribe(
                [this](bool isLevelUp, int delay) {
                    // The flag prints as 1 or 0, so the request of a level-up with a delay of 700
                    // reads "track 1 700".
                    journal.push_back("track " + std::to_string(isLevelUp) + " " + std::to_string(delay) + " | " +
                                      State());
                });
        }
        return *experience;
    }
    // What the level-up has written so far: the alert and novelty flags and the stored record.
    static std::string State()
    {
        const auto& record = SaveManager::experienceSaveData;
        return "alert " + std::to_string(engine::PlayerPrefs::GetInt(ExperienceManager::NewDigsiteAlert)) +
               " novelty " +
               std::to_string(engine::PlayerPrefs::GetInt(ExperienceManager::ExpeditionCardUnlockAnimation)) +
               " level " + std::to_string(record.GetCurrentLevel()) + " xp " + std::to_string(record.currentXP);
    }
    // The index counts from 0, so Store(1, 90) means level 2 with 90 XP. Only the record in memory
    // changes; the file keeps its old content until the manager saves.
    static void Store(int levelIndex, int xp)
    {
        SaveManager::experienceSaveData.currentLevelIndex = levelIndex;
        SaveManager::experienceSaveData.currentXP = xp;
    }
    // The stored record as the file holds it.
    static ExperienceSaveData OnDisk()
    {
        // Loading into a fresh record keeps the one in memory from hiding a missing save.
        ExperienceSaveData record;
        LoadUtils::TryLoad(SaveManager::PathOf(ExperienceSaveData::FileName), record);
        return record;
    }

    Journal journal;
    std::shared_ptr<testing_support::FakeRemoteConfig> remote;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
    std::shared_ptr<RecordingLedger> ledger;
    std::shared_ptr<LevelInfosService> table;
    bool subscribed = false;
    engine::Subscription levelUps, xpChanges, track;
};

// The main rewards are digsites, rooms and features in that order, the secondary ones SC, HC,
// scientists and decorations. Secondary rewards of 100, 1, 0 and an empty list therefore pay 100
// SC and 1 HC.
LevelInfo Level(int xp, LevelMainRewards main = {}, LevelSecondaryRewards secondary = {})
{
    return {xp, std::move(main), std::move(secondary)};
}

TEST_F(ExperienceTest, ANewPlayerLevelsUpOnTheFirstThresholdWithTheNextLevelsAmounts)
{
    UseTable();
    ExperienceManager& experience = Experience();
    experience.Init();
    EXPECT_EQ(experience.GetCurrentLevel(), 1);
    EXPECT_EQ(experience.GetCurrentXp(), 0);

    const int threshold = table->GetTotalXpForNextLevel(1);
    // Reaching the threshold exactly is enough for the level, and nothing is left over.
    experience.AddXp(threshold);
    EXPECT_EQ(experience.GetCurrentLevel(), 2);
    EXPECT_EQ(experience.GetCurrentXp(), 0);
    EXPECT_EQ(experience.GetLastXpGained(), threshold);
    // The whole map is compared, so a credit in a further currency would fail as well.
    EXPECT_EQ(ledger->balances, (std::map<std::string, double>{{"SOFT", table->GetSCLevelReward(2)},
                                                               {"HARD", table->GetHCLevelReward(2)}}))
        << "level 2's amounts; its 0 scientists are not credited";
    ExperienceSaveData stored = OnDisk();
    // Index 1 is level 2. Reading it from the file shows that AddXp saved the level-up itself.
    EXPECT_EQ(stored.currentLevelIndex, 1);
    EXPECT_EQ(stored.currentXP, 0);
}

TEST_F(ExperienceTest, OneLevelPerCallTheSurplusStaysAndTheNextCallLevelsAgain)
{
    UseTable(LevelInfos{{Level(100), Level(150), Level(200), Level(999)}});
    ExperienceManager& experience = Experience();
    // 400 - 100 leaves 300 at level 2, twice what that level needs. The next call adds 1 and
    // levels once more: 301 - 150 = 151 at level 3. Then 151 + 10 = 161 stays below 200, so
    // nothing further happens.
    experience.AddXp(400);
    EXPECT_EQ(experience.GetCurrentLevel(), 2);
    EXPECT_EQ(experience.GetCurrentXp(), 300) << "above level 2's threshold, still one level";
    experience.AddXp(1);
    EXPECT_EQ(experience.GetCurrentLevel(), 3);
    EXPECT_EQ(experience.GetCurrentXp(), 151);
    experience.AddXp(10);
    EXPECT_EQ(experience.GetCurrentLevel(), 3);
    EXPECT_EQ(experience.GetCurrentXp(), 161);
    EXPECT_EQ(experience.GetLastXpGained(), 10);
}

TEST_F(ExperienceTest, StoredXpAboveTheThresholdIsCutToNineTenthsAtStart)
{
    UseTable(LevelInfos{{Level(800), Level(900)}});
    struct Case
    {
        int xp;
        int expected;
    };
    // Nine tenths of 800 is 720, where both 1000 and 801 end. Exactly 800 is not above the
    // threshold and stays, ready to level up with the next gain.
    for (Case c : {Case{1000, 720}, Case{801, 720}, Case{800, 800}, Case{799, 799}, Case{0, 0}})
    {
        SCOPED_TRACE(c.xp);
        Store(0, c.xp);
        ExperienceManager& experience = Experience();
        experience.Initialize();
        EXPECT_EQ(experience.GetCurrentXp(), c.expected);
    }
    // Stored anew because the last case of the loop left 0 XP behind.
    Store(0, 1000);
    Experience().Initialize();
    EXPECT_EQ(OnDisk().currentXP, 720) << "the cut is stored";
}

TEST_F(ExperienceTest, NonPositiveXpChangesNothingAndRaisesNothing)
{
    UseTable();
    ExperienceManager& experience = Experience();
    Store(0, 50);
    // The smallest int is included because code that negated the value to test it would overflow.
    for (int xp : {0, -5, std::numeric_limits<int>::min()})
        experience.AddXp(xp);
    // One check for credits, analytics and events, since all of them write here.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(experience.GetCurrentXp(), 50);
    EXPECT_EQ(experience.GetLastXpGained(), 0);
}

TEST_F(ExperienceTest, AtTheMaximumLevelTheSurplusStaysAndFurtherXpIsIgnored)
{
    UseTable(LevelInfos{{Level(100), Level(100), Level(100)}});
    ExperienceManager& experience = Experience();
    Store(1, 90);
    // 90 + 250 = 340, less level 2's 100, leaves 240 at level 3, the last one. It may stand above
    // that level's own 100, as there is no level left to spend it on.
    experience.AddXp(250);
    EXPECT_EQ(experience.GetCurrentLevel(), 3);
    EXPECT_TRUE(experience.IsOnMaxLevel());
    EXPECT_EQ(experience.GetCurrentXp(), 240);
    // Emptied so that only the ignored gain could write to it.
    journal.clear();
    experience.AddXp(500);
    EXPECT_EQ(experience.GetCurrentXp(), 240);
    EXPECT_TRUE(journal.empty()) << "no event at the maximum level";
}

TEST_F(ExperienceTest, AStoredLevelAboveTheTableIsHeldAtItsMaximumAtStart)
{
    UseTable(LevelInfos{{Level(100), Level(200), Level(300)}});
    // Has to exist before Init, which logs the warning.
    engine::ScopedLogCapture log;
    Store(7, 5000); // level 8 of a longer table
    ExperienceManager& experience = Experience();
    experience.Init();
    EXPECT_EQ(experience.GetCurrentLevel(), 3);
    // The level is held first, because the cut uses that level's threshold: 5000 is above 300, and
    // nine tenths of 300 is 270.
    EXPECT_EQ(experience.GetCurrentXp(), 270) << "then the XP cut of level 3";
    EXPECT_TRUE(log.Sink().Contains("The stored level 8 is outside the level table (1 to 3); level 3 is kept",
                                    engine::LogLevel::Warning));
    EXPECT_EQ(OnDisk().currentLevelIndex, 2);
    EXPECT_NO_THROW(experience.AddXp(10));
    EXPECT_EQ(experience.GetCurrentXp(), 270);

    // Values below the range are raised to its lower end, level 1 with 0 XP.
    Store(-4, -20); // a damaged record
    experience.Initialize();
    EXPECT_EQ(experience.GetCurrentLevel(), 1);
    EXPECT_EQ(experience.GetCurrentXp(), 0);
}

// The level-up's order: credits, alert flags, the progression track, "level_up", user properties, novelty
// flags, the stored XP, OnLevelUp, OnXpChanged. Each line carries what was written when it happened.
TEST_F(ExperienceTest, TheLevelUpRunsInItsOrder)
{
    UseTable();
    ExperienceManager& experience = Experience();
    experience.Init();
    const int threshold = table->GetTotalXpForNextLevel(1);
    // The 7 surplus makes the moment of the XP write visible: lines read xp 0 before it and xp 7
    // after it.
    experience.AddXp(threshold + 7);
    // The new level is in the record before the first credit, so whatever reads it while the
    // rewards are paid sees level 2. The alert is set after the credits but before the track is
    // requested, and the novelty flag only after the analytics. Both event listeners see
    // everything written.
    EXPECT_EQ(journal, (Journal{
                           "credit SOFT 200 LevelUp | alert 0 novelty 0 level 2 xp 0",
                           "credit HARD 2 LevelUp | alert 0 novelty 0 level 2 xp 0",
                           "track 1 700 | alert 1 novelty 0 level 2 xp 0",
                           "event level_up | alert 1 novelty 0 level 2 xp 0",
                           "event second_exp_unlocked | alert 1 novelty 0 level 2 xp 0",
                           "property current_XPLevel=2 | alert 1 novelty 0 level 2 xp 0",
                           "property last_expedition_unlocked=1 | alert 1 novelty 0 level 2 xp 0",
                           "OnLevelUp | alert 1 novelty 1 level 2 xp 7",
                           "OnXpChanged | alert 1 novelty 1 level 2 xp 7",
                       }));
    journal.clear();
    experience.AddXp(3);
    // 7 + 3 = 10 stays below level 2's threshold. The flags keep their values, as a plain gain
    // does not touch them.
    EXPECT_EQ(journal, (Journal{"OnXpChanged | alert 1 novelty 1 level 2 xp 10"})) << "without a level-up";
}

TEST_F(ExperienceTest, LevelUpAnalyticsNameTheAmountsOfTheLevelLeft)
{
    // Digsites 1, 2 at levels 1, 2; digsite 3 at level 4; level 3 opens nothing.
    UseTable(LevelInfos{{Level(10, {{1}, {1}, {}}, {0, 0, 0, {}}), Level(10, {{2}, {}, {}}, {100, 1, 0, {}}),
                         Level(10, {}, {200, 2, 0, {}}), Level(10, {{3}, {}, {}}, {300, 3, 0, {}}), Level(10)}});
    ExperienceManager& experience = Experience();
    // Each gain equals the threshold, so the player passes through levels 2, 3 and 4; the fifth
    // level keeps 4 from being the maximum.
    for (int i = 0; i < 3; ++i)
        experience.AddXp(10);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"level_up", "second_exp_unlocked", "level_up",
                                                                 "third_exp_unlocked", "level_up"}));
    struct Expected
    {
        int level, hc, sc, lastExpedition;
    };
    // Events 1 and 3 are the expedition unlocks, which leaves the level_up events at 0, 2 and 4.
    const std::vector<testing_support::RecordingAnalytics::Event> sent = {
        analytics->events[0], analytics->events[2], analytics->events[4]};
    // Arriving at level 4 reports 2 HARD and 200 SOFT, the amounts of level 3, not level 4's own 3
    // and 300. The expedition counts from 0, so digsite 2 reads 1; it still reads 1 at level 3,
    // which opens none.
    const Expected expected[] = {{2, 0, 0, 1}, {3, 1, 100, 1}, {4, 2, 200, 2}};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].Keys(),
                  (std::vector<std::string>{"level_after", "hc_source", "sc_source", "last_expedition_unlocked"}));
        EXPECT_EQ(sent[i].Number("level_after"), expected[i].level);
        EXPECT_EQ(sent[i].Number("hc_source"), expected[i].hc);
        EXPECT_EQ(sent[i].Number("sc_source"), expected[i].sc);
        EXPECT_EQ(sent[i].Number("last_expedition_unlocked"), expected[i].lastExpedition);
    }
    // Five writes and not six: at level 3 no digsite opens, so the expedition property is not
    // written again.
    EXPECT_EQ(analytics->propertyWrites,
              (std::vector<std::pair<std::string, std::string>>{{"current_XPLevel", "2"},
                                                                {"last_expedition_unlocked", "1"},
                                                                {"current_XPLevel", "3"},
                                                                {"current_XPLevel", "4"},
                                                                {"last_expedition_unlocked", "2"}}));
}

TEST_F(ExperienceTest, FlagsFollowTheRewardsOfTheNewLevel)
{
    struct Case
    {
        const char* what;
        LevelInfo level2;
        std::vector<const char*> set;
    };
    // Each case gives the level to be reached and the full set of flags it must raise. A digsite
    // raises two; a room, plain amounts and the Amber feature raise none, and neither does a
    // decoration that is not known.
    const Case cases[] = {
        {"a digsite",
         Level(10, {{2}, {}, {}}),
         {ExperienceManager::NewDigsiteAlert, ExperienceManager::ExpeditionCardUnlockAnimation}},
        {"DNA research", Level(10, {{}, {}, {"DnaResearch"}}), {ExperienceManager::DnaResearchAlert}},
        {"quests", Level(10, {{}, {}, {"Quests"}}), {ExperienceManager::QuestsAlert}},
        {"a decoration", Level(10, {}, {0, 0, 0, {"Lamp_Brass"}}), {ExperienceManager::DecorationButtonNotification}},
        {"an unknown decoration", Level(10, {}, {0, 0, 0, {"Carpet_Red"}}), {}},
        {"a room and amounts", Level(10, {{}, {2}, {"Amber"}}, {5, 5, 5, {}}), {}},
    };
    const char* all[] = {ExperienceManager::NewDigsiteAlert, ExperienceManager::DnaResearchAlert,
                         ExperienceManager::QuestsAlert, ExperienceManager::ExpeditionCardUnlockAnimation,
                         ExperienceManager::DecorationButtonNotification};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Flags, record and manager outlive a round, so each case starts by clearing them;
        // otherwise a flag from the case before would count as raised by this one.
        engine::PlayerPrefs::DeleteAll();
        Store(0, 0);
        // The third level keeps level 2 below the maximum.
        UseTable(LevelInfos{{Level(10, {{1}, {1}, {}}), c.level2, Level(10)}});
        ExperienceManager& experience = Experience();
        experience.Initialize();
        experience.AddXp(10);
        ASSERT_EQ(experience.GetCurrentLevel(), 2);
        for (const char* key : all)
        {
            // The string view makes the search compare text and not pointers. Going through all
            // five keys also catches a flag raised without cause.
            bool expected = std::find(c.set.begin(), c.set.end(), std::string_view(key)) != c.set.end();
            EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), expected ? 1 : 0) << key;
        }
    }
}

TEST_F(ExperienceTest, TheRewardsOfALevelComeFromTheTableAndTheBalanceData)
{
    UseTable();
    ExperienceManager& experience = Experience();
    experience.Init();
    // Starts at 2 because level 1 is where a player begins, so no level-up leads to it.
    for (int level = 2; level <= table->GetMaxLevel(); ++level)
    {
        LevelupRewards rewards = experience.GetLevelupRewards(level);
        int digsiteLines = 0, roomLines = 0, decorationLines = 0;
        for (const auto& line : table->GetLevelRewards(level))
        {
            // A comparison adds 1 or 0, so these count the table's lines by type.
            digsiteLines += line.Type == LevelUpRewardType::Digsite;
            roomLines += line.Type == LevelUpRewardType::MuseumRoom;
            decorationLines += line.Type == LevelUpRewardType::Decoration;
        }
        EXPECT_EQ(static_cast<int>(rewards.expeditions.size()), digsiteLines) << level;
        // Rooms are reported as a yes or no, so their number is not compared.
        EXPECT_EQ(rewards.hasRoomExpansion, roomLines > 0) << level;
        EXPECT_EQ(static_cast<int>(rewards.decorItems.size()), decorationLines) << level;
        EXPECT_EQ(rewards.scAmount, table->GetSCLevelReward(level));
    }
    // The index counts from 0, so 1 asks for the second digsite, and the same 1 comes back in the
    // result.
    LevelupRewards second = experience.GetLevelupRewards(table->GetDigsiteUnlockLevel(1));
    EXPECT_EQ(second.expeditions, (std::vector<UnlockedExpedition>{{1, "FlamingCliffs"}}));
}

TEST_F(ExperienceTest, AListenerThatThrowsLeavesTheOthersAndTheNextEvents)
{
    UseTable(LevelInfos{{Level(10), Level(10), Level(10)}});
    ExperienceManager& experience = Experience();
    // OnLevelUp is raised before OnXpChanged, so an exception that escaped from here would keep
    // the later event from its listeners.
    auto broken = experience.OnLevelUp.Subscribe([] { throw std::runtime_error("the room tabs are gone"); });
    engine::ScopedLogCapture log;
    experience.AddXp(10);
    EXPECT_EQ(journal.back(), "OnXpChanged | alert 0 novelty 0 level 2 xp 0");
    EXPECT_TRUE(log.Sink().Contains("the room tabs are gone", engine::LogLevel::Exception));
    // The throwing listener is still subscribed, so this level-up meets it again and must get
    // through as well.
    experience.AddXp(10);
    EXPECT_EQ(experience.GetCurrentLevel(), 3);
}

TEST_F(ExperienceTest, WithoutTheLevelTableXpIsRefusedAndInitFailsTheStart)
{
    engine::ScopedLogCapture log;
    ExperienceManager& experience = Experience();
    // Without a table there is no threshold to compare with, so the gain is logged and dropped.
    // Init is stricter and throws, so the game cannot start in that state.
    experience.AddXp(10);
    EXPECT_EQ(experience.GetCurrentXp(), 0);
    EXPECT_TRUE(log.Sink().Contains("10 XP cannot be added before the level table is registered"));
    EXPECT_THROW(experience.Init(), std::logic_error);
}

// A remote table that misses digsites and features: the level-up still runs through.
TEST_F(ExperienceTest, ATableMissingContentStillLevelsUp)
{
    UseTable(LevelInfos{{Level(10), Level(10, {}, {50, 0, 0, {}}), Level(10)}});
    ExperienceManager& experience = Experience();
    EXPECT_NO_THROW(experience.AddXp(10));
    EXPECT_EQ(experience.GetCurrentLevel(), 2);
    EXPECT_EQ(ledger->balances["SOFT"], 50);
    // With no digsite in the table, the last expedition falls back to 0 while the 50 SOFT are
    // still credited.
    EXPECT_EQ(analytics->events.front().Number("last_expedition_unlocked"), 0);
}

} // namespace
