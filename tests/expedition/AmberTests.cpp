/*
 * Checks how analysed ambers turn into DNA, pose parts or currency, and how the outcome reaches
 * the save, the dig, the analytics event and the reward popup. Most tests set a fake collection, a
 * remote record and scripted random draws, ask the service for rewards, and compare them with what
 * the fake recorded. Asking and applying are separate steps: grants and saved streaks move when a
 * reward is applied. A test that writes streak rows directly builds the service again afterwards,
 * so that it starts from them. The popup tests put a canvas and the modal service on top of the
 * same fixture.
 */
#include "ExpeditionTestSupport.h"
#include "back-key/BackKeyService.h"
#include "balance/ContentNames.h"
#include "digsite/expedition/amber/AmberDigsiteSource.h"
#include "digsite/expedition/amber/AmberRewardModal.h"
#include "digsite/expedition/amber/AmberService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "lab/AmberBoxAnalytics.h"
#include "lab/LabBoxPersistence.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "screens/ModalService.h"

#include <map>
#include <set>

namespace
{

using namespace expeditiontest;
using namespace Cretavale::AmberSystem;
using ServiceLocator::GameServices;

// The collection as the test sets it; every grant is recorded.
class FakeCollection final : public IAmberCollection
{
public:
    // Switched off, one amber yields a single DNA reward instead of a DNA and pose pair, which
    // lets a test look at the DNA rules alone.
    bool IsPoseFeatureAvailable(int32_t) const override { return poseFeature; }
    std::vector<std::string> GetPoseCandidates(int32_t) const override { return candidates; }
    bool IsPoseAcquired(const std::string& pose) const override { return acquired.count(pose) > 0; }
    int GetPoseAcquisitionProgress(const std::string& pose) const override
    {
        // The lookup avoids operator[], which would insert an entry and is not allowed in a const
        // method; a pose without recorded progress counts as 0 parts.
        auto it = progress.find(pose);
        return it == progress.end() ? 0 : it->second;
    }
    // Hands out one requirement whichever pose is asked for, and the optional is filled every
    // time, so these tests do not cover a pose whose requirement is unknown.
    std::optional<int> GetPosePartsRequired(int32_t, const std::string&) const override { return partsRequired; }
    int GetCurrentDna(int32_t) const override { return dna; }
    int GetMaxDna(int32_t) const override { return maxDna; }
    void AddDna(int32_t, int amount) override
    {
        // The total is held at maxDna while the log keeps the amount asked for. From 95 of 100,
        // adding 10 leaves 100 and still records "dna 10", which is what the expected grants below
        // spell out.
        dna = std::min(maxDna, dna + amount);
        grants.push_back("dna " + std::to_string(amount));
    }
    void AddPoseAcquisitionProgress(int32_t, const std::string& pose, int parts) override
    {
        // operator[] starts an unseen pose at 0. The pose becomes acquired as soon as the sum
        // reaches partsRequired: 6 parts plus 2 make 8 of 8. Progress is not capped, so further
        // parts would keep adding up.
        progress[pose] += parts;
        if (progress[pose] >= partsRequired)
            acquired.insert(pose);
        grants.push_back(pose + " " + std::to_string(parts));
    }
    void AddCredits(const std::string& currency, int amount, const std::string& placement) override
    {
        // No balance is kept for currency. The placement is part of the recorded text, so a grant
        // made under another placement than "Amber" fails the comparison.
        grants.push_back(currency + " " + std::to_string(amount) + " " + placement);
    }
    // Built from the id, so these names cannot be mistaken for the catalogue's. Dinosaur 1 is
    // "Dino1" here and "Stegosaurus" there, and the event and the popup are expected to show the
    // latter.
    std::string DinoName(int32_t id) const override { return "Dino" + std::to_string(id); }
    std::string DinoDisplayName(int32_t id) const override { return "Dino " + std::to_string(id); }
    std::string PoseDisplayName(int32_t, const std::string& pose) const override { return "Pose " + pose; }

    bool poseFeature = true;
    std::vector<std::string> candidates = {"run", "roar"};
    std::set<std::string> acquired;
    std::map<std::string, int> progress;
    int partsRequired = 8;
    int dna = 0;
    int maxDna = 100;
    // One list for DNA, parts and currency together, so a test can check the order of grants
    // across kinds and not just their amounts.
    std::vector<std::string> grants;
};

// The remote record most tests start from. It has entries for digsites 0 and 1, which differ in
// their id and in DnaAmount (10 against 20), so the amount paid tells which entry was used.
json AmberRecord()
{
    json entry = {{"DigsiteId", 0},
                  {"MaxAmber", 1},
                  {"AppearChance", 0.3},
                  {"SpawnAllowedLayers", {1, 2}},
                  {"BlockHardness", 2},
                  {"AnalysisTimeInSeconds", 60},
                  {"CosmeticPartsAmount", 2},
                  {"DnaAmount", 10},
                  {"DnaAmountWhenRepeated", 10},
                  {"CurrencyTypeWhenRepeated", "SOFT"},
                  {"CurrencyAmountWhenRepeated", 50}};
    json second = entry;
    second["DigsiteId"] = 1;
    second["DnaAmount"] = 20;
    // The scripted rolls are chosen around these two chances: 0.1 falls under both 0.2 and 0.6,
    // and 0.9 falls under neither. The streak cases go one past their limit, 3 of the same pose
    // against 2 and 4 of one novelty category against 3.
    return {{"RepeatedCosmeticProbability", 0.2},
            {"MostCompletedCosmeticProbability", 0.6},
            {"AppearStreakLimit", 2},
            {"NonAppearStreakLimit", 4},
            {"AmberAppearanceStreakPenaltyDuration", 2},
            {"SameRewardReceivedStreakLimit", 2},
            {"SameRewardNoveltyCategoryStreakLimit", 3},
            // Out of order on purpose: entries are found by their id.
            {"DigsiteAmberSettings", {second, entry}}};
}

// Keeps the order of the rewards, so a comparison checks the alternation of DNA and pose parts as
// well as the counts.
std::vector<AmberRewardKind> Kinds(const std::vector<std::shared_ptr<IAmberReward>>& rewards)
{
    std::vector<AmberRewardKind> kinds;
    for (const auto& reward : rewards)
        kinds.push_back(reward->Kind());
    return kinds;
}

// The cast is to a reference, so a reward of another kind throws std::bad_cast and fails the test
// instead of being read as a pose. The result refers into the reward and must not outlive it.
const AmberRewardCosmeticParts& Pose(const std::shared_ptr<IAmberReward>& reward)
{
    return dynamic_cast<const AmberRewardCosmeticParts&>(*reward);
}

// Runs a fresh AmberService for each test over the fake collection and the expedition fixture's
// save. Helpers rebuild the service, seed its streak row and replace the random source.
class AmberTest : public ExpeditionTest
{
protected:
    void SetUp() override
    {
        ExpeditionTest::SetUp();
        // The record goes in before StartAmber, because the service is built from remote.
        remote->typed["Amber"] = AmberRecord();
        StartAmber();
    }
    void TearDown() override
    {
        // The shared random source is global, so a script left in place would feed its remaining
        // draws to the next test.
        engine::Random::SetShared(nullptr);
        // The service was built on provider_ and levels, so the fixture lets go of it before the
        // base class takes its own parts down.
        amber.reset();
        ExpeditionTest::TearDown();
    }
    // Replaces the current service. Calling it again is how a test makes the service start from
    // rows written since; raw references into the old service must not be used afterwards.
    void StartAmber() { amber = Await(AmberService::NewAsync(provider_, levels, remote, collection)); }
    // A case from a fresh collection and no streaks: its own arrangement, then its scripted draws.
    void Arrange(const std::function<void()>& arrange, std::vector<float> rolls, std::vector<int32_t> picks)
    {
        *collection = FakeCollection{};
        {
            // The streak row written by an earlier case would otherwise still be there for the
            // next one. The collection above is overwritten in place, not replaced, because the
            // service shares that same object.
            auto database = provider_->GetDatabase(false);
            Await(database->ClearTable<AmberRewardStreakDao>());
        }
        // Built before the case arranges anything, so a case that sets no streaks runs on the
        // emptied table. A case that calls SetStreaks builds the service once more, after its row
        // is stored.
        StartAmber();
        arrange();
        // Scripted last, so the first scripted value is there for the first pose choice and not
        // for anything the arrangement does.
        Script(std::move(rolls), std::move(picks));
    }
    // Draws for the next choices: chances (Value) and picks (Range offsets).
    std::shared_ptr<collectiontest::ScriptedRandom> Script(std::vector<float> values, std::vector<int32_t> picks = {})
    {
        // A new object for each call, so draws left over from an earlier script are dropped.
        // Values and picks are separate queues: a chance roll does not use up a pick.
        auto random = std::make_shared<collectiontest::ScriptedRandom>();
        random->values.assign(values.begin(), values.end());
        random->picks.assign(picks.begin(), picks.end());
        engine::Random::SetShared(random);
        return random;
    }
    void SetStreaks(std::string last, int same, int fresh, int repeated)
    {
        // Registered through the save so the row is what a player's history would leave.
        AmberRewardStreakDao row;
        // The three counts are written as given, without going through the streak arithmetic, so a
        // case can start past a limit straight away. For example, ("run", 1, 4, 0) is four new
        // poses in a row, the last one "run".
        row.LastCosmeticReceivedId = std::move(last);
        row.SameCosmeticReceivedStreak = same;
        row.NewCosmeticReceivedStreak = fresh;
        row.RepeatedCosmeticReceivedStreak = repeated;
        auto database = provider_->GetDatabase(false);
        // The insert is awaited before the service is rebuilt; the other way round it would start
        // without the row.
        Await(database->InsertData(std::move(row)));
        StartAmber();
    }

    std::shared_ptr<FakeCollection> collection = std::make_shared<FakeCollection>();
    std::shared_ptr<AmberService> amber;
};

TEST_F(AmberTest, TwoAmbersGiveDnaAndPosePartsInTurnAndMoveTheStreaksOnlyWhenApplied)
{
    // Each pick: no repeated pose, then the most completed ("run", the first of equals, then the one with parts).
    Script({0.9f, 0.1f, 0.9f, 0.1f});
    // Two ambers for dinosaur 1 at digsite 0 give four rewards in one list, so index 1 and index 3
    // are the pose parts of the first and the second amber.
    auto rewards = amber->GetRewardsForAmber(1, 0, 2);
    EXPECT_EQ(Kinds(rewards), (std::vector<AmberRewardKind>{AmberRewardKind::DNA, AmberRewardKind::COSMETIC_PARTS,
                                                            AmberRewardKind::DNA, AmberRewardKind::COSMETIC_PARTS}));
    // Choosing a pose leaves the saved streaks alone. If it moved them, rewards that were computed
    // but not given would still shift the next choice.
    EXPECT_FALSE(amber->GetLastCosmeticRewardId()) << "nothing recorded before the rewards are applied";
    EXPECT_TRUE(collection->grants.empty());

    for (auto& reward : rewards)
        reward->ApplyReward();
    EXPECT_EQ(collection->grants, (std::vector<std::string>{"dna 10", "run 2", "dna 10", "run 2"}));
    EXPECT_EQ(amber->GetLastCosmeticRewardId(), "run");
    EXPECT_EQ(amber->GetSameCosmeticReceivedStreak(), 2);
    EXPECT_EQ(amber->GetNewCosmeticReceivedStreak(), 2);
    // Applying the same reward object a second time leaves the streak at 2 instead of moving it to
    // 3, so the reward itself remembers that it was applied.
    rewards[1]->ApplyReward();
    EXPECT_EQ(amber->GetSameCosmeticReceivedStreak(), 2) << "a reward is applied once";

    // The entry is the one with the digsite's id, not the one at its position.
    collection->poseFeature = false;
    auto second = amber->GetRewardsForAmber(1, 1, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(dynamic_cast<const AmberRewardDna&>(*second[0]).Amount(), 20);
    EXPECT_TRUE(amber->GetRewardsForAmber(1, 7, 1).empty()) << "a digsite without an entry";
}

// A DNA reward is exchanged for currency when the research is already full. With two ambers in one
// request the second has to count the first one's DNA, as the rewards are computed together before
// either is applied.
TEST_F(AmberTest, AtMaximumDnaEveryDnaRewardPaysTheDigsitesCurrencyAndTwoAmbersNeverOverflowTheResearch)
{
    collection->poseFeature = false;
    struct Case
    {
        int dna;
        std::vector<std::string> grants;
    };
    // From 100 both rewards become 50 SOFT. From 95 the first still pays its whole 10 although 5
    // would do, and the second finds the research full. From 70 both fit, ending at 90.
    for (const Case& c : {Case{100, {"SOFT 50 Amber", "SOFT 50 Amber"}}, Case{95, {"dna 10", "SOFT 50 Amber"}},
                          Case{70, {"dna 10", "dna 10"}}})
    {
        SCOPED_TRACE("DNA " + std::to_string(c.dna));
        collection->dna = c.dna;
        collection->grants.clear();
        auto rewards = amber->GetRewardsForAmber(1, 0, 2);
        ASSERT_EQ(rewards.size(), 2u);
        for (auto& reward : rewards)
            reward->ApplyReward();
        EXPECT_EQ(collection->grants, c.grants);
    }
}

// Fixes the order in which the pose choice weighs its rules. The first cases need no chance roll
// because a novelty streak past its limit decides alone; the later ones go through the repeated
// roll and then the roll for the most completed pose.
TEST_F(AmberTest, ThePoseChoiceFollowsItsStreaksAndRolls)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::vector<float> rolls;
        std::vector<int32_t> picks;
        std::string chosen;
        bool amongAcquired;
        std::string given; // what the pose reward actually grants
    };
    // Each case starts from a reset collection with "run" and "roar" as candidates, so an
    // arrangement states just its difference from that. The rolls are the chances in the order
    // they are drawn, the picks are offsets into the remaining poses.
    const std::vector<Case> cases = {
        {"new streak above the limit: an acquired pose, its parts replaced by DNA",
         [this]
         {
             collection->acquired = {"roar"};
             SetStreaks("run", 1, 4, 0);
         },
         {},
         {0},
         "roar",
         true,
         "dna 10"},
        {"the same, when this amber's DNA fills the research: currency",
         [this]
         {
             collection->acquired = {"roar"};
             // The pose reward alone would still find room at 95. It turns into currency because
             // the 10 DNA that comes with the same amber is counted first, and that brings the
             // total to 100.
             collection->dna = 95;
             SetStreaks("run", 1, 4, 0);
         },
         {},
         {0},
         "roar",
         true,
         "SOFT 50 Amber"},
        {"repeated streak above the limit: an incomplete pose",
         [this]
         {
             // With "roar" acquired, "run" is the one pose left to choose, so the case scripts
             // neither a roll nor a pick.
             collection->acquired = {"roar"};
             SetStreaks("roar", 1, 0, 4);
         },
         {},
         {},
         "run",
         false,
         "run 2"},
        {"same pose more than the limit in a row: the other of two",
         [this] { SetStreaks("run", 3, 1, 0); },
         {0.9f, 0.9f},
         {0},
         "roar",
         false,
         "roar 2"},
        {"same pose in a row with one candidate: it stays",
         [this]
         {
             // The same-pose streak of 3 is past the limit of 2, but leaving "run" out would leave
             // nothing to choose, so the rule gives way.
             collection->candidates = {"run"};
             SetStreaks("run", 3, 1, 0);
         },
         {0.9f},
         {},
         "run",
         false,
         "run 2"},
        {"equal progress: the first is the most completed",
         [this] {
             collection->progress = {{"run", 3}, {"roar", 3}};
         },
         {0.9f, 0.1f},
         {},
         "run",
         false,
         "run 2"},
        {"the most completed one",
         [this] {
             // 0.9 misses the 0.2 chance of a repeated pose and 0.1 hits the 0.6 chance of the
             // most completed one, so "roar" with 5 parts wins over "run" with 1.
             collection->progress = {{"run", 1}, {"roar", 5}};
         },
         {0.9f, 0.1f},
         {},
         "roar",
         false,
         "roar 2"},
        {"the roll against the most completed: another one",
         [this] {
             // Both rolls miss, so the leader "roar" is passed over and the pick at offset 0 lands
             // on "run".
             collection->progress = {{"run", 1}, {"roar", 5}};
         },
         {0.9f, 0.9f},
         {0},
         "run",
         false,
         "run 2"},
        {"the repeated roll: an acquired pose",
         [this] { collection->acquired = {"run"}; },
         {0.1f},
         {0},
         "run",
         true,
         "dna 10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Arrange(c.arrange, c.rolls, c.picks);
        // One amber gives DNA at index 0 and the pose at index 1. The size is asserted first
        // because the lines below index into the list.
        auto rewards = amber->GetRewardsForAmber(1, 0, 1);
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(Pose(rewards[1]).ChosenPose(), c.chosen);
        EXPECT_EQ(Pose(rewards[1]).ChosenAmongAcquired(), c.amongAcquired);
        // Just the pose reward is applied; the DNA reward before it stays unapplied. In the case
        // that starts at 95 DNA the stored amount is therefore still 95 here, which shows that the
        // exchange for currency was settled when the rewards were computed.
        rewards[1]->ApplyReward();
        ASSERT_FALSE(collection->grants.empty());
        EXPECT_EQ(collection->grants.back(), c.given);
    }
}

// Rewards computed in one call must see each other's effect. Nothing has been applied yet when the
// second pose is chosen, so the service has to add the first amber's parts itself.
TEST_F(AmberTest, ASecondPickCountsThePoseTheFirstCompletesAsAcquired)
{
    // "run" needs 8 parts and has 6: the first amber's 2 complete it.
    collection->candidates = {"run"};
    collection->progress = {{"run", 6}};
    Script({0.9f, 0.9f});
    auto rewards = amber->GetRewardsForAmber(1, 0, 2);
    ASSERT_EQ(rewards.size(), 4u);
    EXPECT_FALSE(rewards[1]->ReplacedPartsWithOtherReward());
    // After 6 + 2 parts "run" counts as complete, and as it is the sole candidate the second pick
    // can fall only on an acquired pose. Its parts are then exchanged for DNA.
    EXPECT_TRUE(Pose(rewards[3]).ChosenAmongAcquired());
    EXPECT_TRUE(rewards[3]->ReplacedPartsWithOtherReward());
    for (auto& reward : rewards)
        reward->ApplyReward();
    // The last "dna 10" is the exchanged second pose and not a third amber: each amber gives its
    // own DNA first and its pose second.
    EXPECT_EQ(collection->grants, (std::vector<std::string>{"dna 10", "run 2", "dna 10", "dna 10"}));

    // Only the default and the upgrade's pose: the already-acquired reward instead of parts.
    collection->candidates.clear();
    collection->grants.clear();
    // With no candidate left the pose slot is not dropped: the amber still gives two rewards, and
    // the second one is DNA.
    auto none = amber->GetRewardsForAmber(1, 0, 1);
    EXPECT_EQ(Kinds(none), (std::vector<AmberRewardKind>{AmberRewardKind::DNA, AmberRewardKind::DNA}));
}

// Works on the streak values alone, without service or save, so a failure here points at the
// counting and not at the loading or the choice.
TEST_F(AmberTest, TheStreakArithmetic)
{
    struct Step
    {
        std::string pose;
        bool repeated;
        int same, fresh, again;
    };
    CosmeticRewardStreaks streaks;
    // The same-pose count restarts at 1 when the pose changes, while the two novelty counts
    // exclude each other: "roar" received as a repeated pose puts the new count from 2 back to 0
    // and the repeated count to 1. Going back to "run" as a new pose flips them again.
    for (const Step& step : {Step{"run", false, 1, 1, 0}, Step{"run", false, 2, 2, 0}, Step{"roar", true, 1, 0, 1},
                             Step{"roar", true, 2, 0, 2}, Step{"run", false, 1, 1, 0}})
    {
        SCOPED_TRACE(step.pose);
        streaks.RegisterRewardReceived(step.pose, step.repeated);
        EXPECT_EQ(streaks.lastCosmeticReceivedId, step.pose);
        EXPECT_EQ(streaks.sameCosmeticReceivedStreak, step.same);
        EXPECT_EQ(streaks.newCosmeticReceivedStreak, step.fresh);
        EXPECT_EQ(streaks.repeatedCosmeticReceivedStreak, step.again);
    }
}

// The cosmetic streaks and the appearance state live in two tables. Both are changed through the
// service, the inventory is restarted, and the values are read back through a newly built service.
TEST_F(AmberTest, BothRowsAreThereAfterTheDatabaseIsOpenedAgain)
{
    amber->RegisterCosmeticRewardReceived("run", false);
    amber->RegisterCosmeticRewardReceived("run", false);
    amber->SetHasAnalyzedAnAmber(true);
    // The luck protection records its outcome: a certain roll appears.
    EXPECT_TRUE(amber->TryLuckProtectAmberAppearance(1.0f));
    // The old service goes before the restart, so the values checked below come from the database
    // and not from the object that wrote them.
    amber.reset();
    RestartInventory();
    GameServices::RegisterService<Cretavale::ProgressionTrack::LevelInfosService>(levels);
    GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
    StartAmber();
    EXPECT_EQ(amber->GetLastCosmeticRewardId(), "run");
    EXPECT_EQ(amber->GetSameCosmeticReceivedStreak(), 2);
    EXPECT_EQ(amber->GetNewCosmeticReceivedStreak(), 2);
    EXPECT_TRUE(amber->GetHasAnalyzedAnAmber());
    auto database = provider_->GetDatabase(false);
    auto rows = Await(database->GetTable<AmberAppearanceDao>());
    // The analysed flag and the appearance streak were set by two separate calls. Finding a single
    // row shows that the second call updated the row of the first instead of adding another.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 0);
    EXPECT_EQ(rows[0].AmberAppearanceStreak, 1);
    EXPECT_TRUE(rows[0].HasAnalyzedAnAmber);
}

// The dig talks to the amber service through AmberDigsiteSource, for the placement settings as
// well as for the appearance roll. A roll that said yes is taken back when the grid finds no place
// for the amber.
TEST_F(AmberTest, TheDigAsksThroughItsSourceAndAYesThatPlacedNothingCountsAsANo)
{
    AmberDigsiteSource source(amber);
    auto placement = source.GetDigsiteAmberConfig(0);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->MaxAmber, 1);
    EXPECT_FLOAT_EQ(placement->AppearChance, 0.3f);
    EXPECT_EQ(placement->SpawnAllowedLayers, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(placement->BlockHardness, 2);
    EXPECT_FALSE(source.GetDigsiteAmberConfig(99).has_value()) << "no entry: no amber there";

    // A reference to the service's own state, so the checks below follow each roll without asking
    // for it again. It is valid as long as the service is not rebuilt.
    const auto& save = amber->AppearanceSave();
    // A chance of 0 cannot succeed and a chance of 1 cannot fail, so no scripted draws are needed.
    // The streaks stay too short here for the record's limits of 2 and 4 to overrule the chance.
    EXPECT_FALSE(source.TryLuckProtectAmberAppearance(0.0f));
    ASSERT_EQ(save.GetNonAppearanceStreak(), 1);
    EXPECT_TRUE(source.TryLuckProtectAmberAppearance(1.0f));
    EXPECT_EQ(save.GetAppearanceStreak(), 1);
    // The grid had no room: the streaks read as if the roll had said no.
    source.RecordAmberNotPlaced();
    EXPECT_EQ(save.GetAppearanceStreak(), 0);
    // Taking the yes back does more than clear the appearance streak. The non-appearance streak of
    // 1 from before that roll returns and grows by one, giving 2, just as two refusals in a row
    // would.
    EXPECT_EQ(save.GetNonAppearanceStreak(), 2);
    source.RecordAmberNotPlaced();
    EXPECT_EQ(save.GetNonAppearanceStreak(), 2) << "one roll is put back once";
}

// The fixture's level table lists the "Amber" feature in the rewards of level 5, so level 4 is the
// last locked one. A player who has analysed an amber keeps the feature even at level 1.
TEST_F(AmberTest, TheFeatureUnlocksAtItsLevelOrOnceAnAmberWasAnalysed)
{
    for (auto [level, analysed, unlocked] :
         {std::tuple{4, false, false}, {5, false, true}, {6, false, true}, {1, true, true}})
    {
        SetLevel(level);
        // Set in every round, also to false, because the service is shared by the rounds and would
        // otherwise keep the earlier value.
        amber->SetHasAnalyzedAnAmber(analysed);
        EXPECT_EQ(amber->GetHasUnlockedAmberFeature(), unlocked) << "level " << level;
    }
}

// Each broken value is corrected on its own while the rest of the record stays in use: a
// probability above 1 is held at 1, a negative amount becomes 0, an unsuitable currency gives way
// to "SOFT", and a second entry for a digsite is ignored.
TEST_F(AmberTest, TheRemoteRecordIsMadeSafeAtLoad)
{
    json record = AmberRecord();
    record["RepeatedCosmeticProbability"] = 3.5;
    // Index 0 of the record is digsite 1, because AmberRecord lists the entries in reverse. Read
    // returns them in id order, so these two changes are checked at index 1 below.
    record["DigsiteAmberSettings"][0]["CurrencyTypeWhenRepeated"] = "NO_ADS_ALL";
    record["DigsiteAmberSettings"][0]["DnaAmount"] = -5;
    // A copy of digsite 0's entry with another amount, added at the end. Reading 10 and not 99
    // shows that the earlier entry is kept.
    json duplicate = record["DigsiteAmberSettings"][1];
    duplicate["DnaAmount"] = 99;
    record["DigsiteAmberSettings"].push_back(duplicate);
    remote->typed["Amber"] = record;
    json shipped = AmberRecord();
    // The shipped default now knows digsites 5 and 0, while the remote record has 1 and 0. Digsite
    // 5 is thus the one that the remote lacks.
    shipped["DigsiteAmberSettings"][0]["DigsiteId"] = 5;
    remote->defaults["Amber"] = shipped.dump();

    // Starts capturing before the record is read, so the lines that Read logs can be counted.
    engine::ScopedLogCapture log;
    AmberConfig config = AmberConfig::Read(remote.get());
    EXPECT_FLOAT_EQ(config.RepeatedCosmeticProbability, 1.0f);
    ASSERT_EQ(config.DigsiteAmberSettings.size(), 2u);
    EXPECT_EQ(config.DigsiteAmberSettings[0].DigsiteId, 0);
    EXPECT_EQ(config.DigsiteAmberSettings[0].DnaAmount, 10) << "the first of two entries for digsite 0";
    EXPECT_EQ(config.DigsiteAmberSettings[1].CurrencyTypeWhenRepeated, "SOFT") << "an entitlement is not a prize";
    EXPECT_EQ(config.DigsiteAmberSettings[1].DnaAmount, 0);
    // A digsite the remote lacks holds no amber (the lab reads the same record), with one line.
    EXPECT_FALSE(config.FindDigsite(5));
    EXPECT_EQ(log.Sink().Count("Digsite 5 has no entry in \"Amber\"; it holds no amber", engine::LogLevel::Error),
              1u);
    EXPECT_TRUE(log.Contains("\"NO_ADS_ALL\" is not one amber pays", engine::LogLevel::Error));

    // The shipped default holds every digsite of the game, in id order, with the game's currencies.
    remote->typed.erase("Amber");
    // With the typed record erased, Read falls back to the default text, which is now the game's
    // own asset file. The loop below therefore checks real game data, and a digsite added to the
    // content without an amber entry fails here.
    std::ifstream file(std::string(CRETAVALE_ASSETS_DIR) + "/RemoteConfig/Lab.json");
    remote->defaults["Amber"] = json::parse(file)["Amber"].dump();
    AmberConfig game = AmberConfig::Read(remote.get());
    ASSERT_EQ(game.DigsiteAmberSettings.size(), Cretavale::ContentNames::Digsites.size());
    for (size_t i = 0; i < game.DigsiteAmberSettings.size(); ++i)
    {
        EXPECT_EQ(game.DigsiteAmberSettings[i].DigsiteId, static_cast<int32_t>(i));
        EXPECT_GT(game.DigsiteAmberSettings[i].DnaAmount, 0);
        EXPECT_GT(game.DigsiteAmberSettings[i].CosmeticPartsAmount, 0);
    }
}

TEST_F(AmberTest, TheAnalysedEventSendsItsFlagsAsBooleans)
{
    // Flags of false and true arrive as "0" and "1", and the empty skin id is still sent as a
    // parameter instead of being left out.
    Cretavale::Lab::AmberBoxAnalytics::SendAmberAnalyzedAnalytics("Stegosaurus", 10, "", 0, "run", 2, false, true);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->Texts()[0].parameters, (std::map<std::string, std::string>{{"dino_name", "Stegosaurus"},
                                                                                   {"dna_qty", "10"},
                                                                                   {"skin_id", ""},
                                                                                   {"skin_qty", "0"},
                                                                                   {"pose_id", "run"},
                                                                                   {"pose_qty", "2"},
                                                                                   {"converted_to_dna", "0"},
                                                                                   {"converted_to_currency", "1"}}));
}

// Goes from a lab box to the event: ambers are added to the box, the service computes rewards from
// it, and the box sends a single event for them. The rewards are not applied, so the flags have to
// come from how they were computed.
TEST_F(AmberTest, AnAnalysedBoxSendsItsRewardsInOneEvent)
{
    auto persistence = Await(Cretavale::Lab::LabBoxPersistence::Create(provider_));
    auto boxes = std::make_shared<Cretavale::Lab::LabBoxService>(inventory, persistence);
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::vector<float> rolls;
        std::vector<int32_t> picks;
        int ambers;
        // Laid over the common expectation further down, so a key that is absent here keeps its
        // plain value.
        std::map<std::string, std::string> expected; // only what differs from a plain pose reward
    };
    // An exchanged pose is still reported with its id and its 2 parts; the flag alone says that
    // DNA or currency was given in their place. The first case holds two ambers and expects 10 DNA
    // and 2 parts, the amounts of one.
    const std::vector<Case> cases = {
        {"DNA and the parts of a new pose", [] {}, {0.9f, 0.1f, 0.9f, 0.1f}, {}, 2, {}},
        {"an acquired pose: its parts given as DNA",
         [this]
         {
             collection->acquired = {"roar"};
             SetStreaks("run", 1, 4, 0);
         },
         {},
         {0},
         1,
         {{"pose_id", "roar"}, {"converted_to_dna", "1"}}},
        {"the same when this amber's DNA fills the research: currency",
         [this]
         {
             collection->acquired = {"roar"};
             collection->dna = 95;
             SetStreaks("run", 1, 4, 0);
         },
         {},
         {0},
         1,
         {{"pose_id", "roar"}, {"converted_to_currency", "1"}}},
        {"no pose feature: DNA only",
         [this] { collection->poseFeature = false; },
         {},
         {},
         1,
         {{"pose_id", "N/A"}, {"pose_qty", "0"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Arrange(c.arrange, c.rolls, c.picks);
        auto box = Cretavale::Lab::LabBoxAmber::Create(*boxes, 0, 60);
        for (int i = 0; i < c.ambers; ++i)
        {
            Cretavale::Inventory::CollectedAmbersDao row;
            // Dinosaur 1 is the Stegosaurus of the fixture's catalogue, and the event is expected
            // to carry that name.
            row.DinosaurId = 1;
            box->AddCollectable(Cretavale::Inventory::AmberData::Create(std::move(row), -1, inventory.get()));
        }
        // Drops what was recorded up to here, including the event of the previous case, so that
        // exactly one event can be expected.
        analytics->events.clear();

        box->SendAnalyzedAnalyticsEvents(amber->GetRewardsForAmber(*box));

        std::map<std::string, std::string> expected = {
            {"dino_name", "Stegosaurus"}, {"dna_qty", "10"}, {"skin_id", "N/A"},        {"skin_qty", "0"},
            {"pose_id", "run"},           {"pose_qty", "2"}, {"converted_to_dna", "0"}, {"converted_to_currency", "0"}};
        for (const auto& [key, value] : c.expected)
            expected[key] = value;
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].name, "amber_analyzed");
        // The parameters are compared as a map, which loses their order, so the order of the keys
        // is checked separately.
        EXPECT_EQ(analytics->events[0].Keys(),
                  (std::vector<std::string>{"dino_name", "dna_qty", "skin_id", "skin_qty", "pose_id", "pose_qty",
                                            "converted_to_dna", "converted_to_currency"}));
        EXPECT_EQ(analytics->Texts()[0].parameters, expected);
    }
}

// Adds what the reward popup needs to open: the asset catalogue, a tagged canvas, the registered
// popup, and the modal and back key services.
class AmberModalTest : public AmberTest
{
protected:
    void SetUp() override
    {
        AmberTest::SetUp();
        // The test's assets folder gets the game's catalogue, which names the popup's address.
        std::filesystem::copy_file(std::filesystem::path(CRETAVALE_ASSETS_DIR) / "catalog.json",
                                   assets.path() / "catalog.json");
        auto* canvas = engine::ui::UiBuilder::CreateCanvas("MuseumCanvas");
        canvas->gameObject().SetTag("MainCanvas");
        RegisterAmberRewardModal();
        modals = Cretavale::ModalService::Create();
        GameServices::RegisterService<Cretavale::ModalService>(modals);
        backKey = ::BackKey::BackKeyService::Create();
        GameServices::RegisterService<::BackKey::IBackKeyService>(backKey);
    }
    void TearDown() override
    {
        // Both services are released before the base class takes down the rest of the fixture they
        // were set up on.
        modals.reset();
        backKey.reset();
        AmberTest::TearDown();
    }
    // Opens the popup and runs frames until it is there. Gives nullptr if it has not appeared
    // after ten frames, so callers assert on the result before using it.
    AmberRewardModal* Open(std::vector<std::shared_ptr<IAmberReward>> rewards, std::function<void()> onClose)
    {
        // The popup's arguments travel as std::any, which gives a value back only under its exact
        // type. That is why the numbers are written as int32_t.
        modals->LoadAndOpenModal<AmberRewardModal>(
            AmberRewardModal::Address, true, std::move(onClose), nullptr, nullptr,
            {std::any(int32_t{1}), std::any(std::move(rewards)), std::any(int32_t{0}), std::any(int32_t{30})});
        for (int i = 0; i < 10; ++i)
        {
            // Asked before each step, so a popup that is open at once costs no frame.
            if (auto* modal = dynamic_cast<AmberRewardModal*>(modals->OpenModalAt(AmberRewardModal::Address)))
                return modal;
            Step();
        }
        return nullptr;
    }
    // The names of the direct children in their order, which is how the tests tell the kind and
    // the place of each card.
    static std::vector<std::string> Cards(engine::GameObject* grid)
    {
        std::vector<std::string> names;
        for (auto* child : grid->Children())
            names.push_back(child->name());
        return names;
    }
    std::shared_ptr<Cretavale::ModalService> modals;
    std::shared_ptr<::BackKey::BackKeyService> backKey;
};

// Covers the layout: pose parts are moved in front of DNA, two cards go into the upper grid and a
// third into the lower one.
TEST_F(AmberModalTest, ThreeRewardsShowTwoCardsAboveAndOneBelowPosePartsFirst)
{
    // Five ambers are computed in this test (two, two and one) and each uses two rolls, hence ten
    // values. Every pair means no repeated pose, then the most completed one.
    Script({0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f});
    auto rewards = amber->GetRewardsForAmber(1, 0, 2);
    rewards.pop_back(); // DNA, pose, DNA
    int closed = 0;
    auto* modal = Open(rewards, [&] { ++closed; });
    ASSERT_NE(modal, nullptr);
    // The rewards come in as DNA, pose, DNA. The pose card is first all the same, followed by one
    // DNA card above and the other below.
    EXPECT_EQ(Cards(modal->upperGrid), (std::vector<std::string>{"CosmeticPartsCard", "ResearchCard"}));
    EXPECT_EQ(Cards(modal->lowerGrid), std::vector<std::string>{"ResearchCard"});
    EXPECT_TRUE(modal->lowerGrid->activeSelf());
    EXPECT_EQ(modal->titleText->text(), "ProgressLocaleKey: PoseLocaleKey");
    EXPECT_EQ(modal->dinoNameText->text(), "Stegosaurus");
    modal->Close();
    EXPECT_EQ(closed, 1);

    // Four rewards still show three cards; two leave the lower grid hidden.
    auto four = amber->GetRewardsForAmber(1, 0, 2);
    modal = Open(four, nullptr);
    ASSERT_NE(modal, nullptr);
    Step();
    // Counts both grids together: the fourth reward gets no card of its own.
    EXPECT_EQ(Cards(modal->upperGrid).size() + Cards(modal->lowerGrid).size(), 3u);
    modal->Close();
    auto two = amber->GetRewardsForAmber(1, 0, 1);
    modal = Open(two, nullptr);
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(modal->lowerGrid->activeSelf());
}

} // namespace
