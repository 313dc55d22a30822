/*
 * Checks the DNA research timeline, on which each dinosaur collects DNA, reaches steps at rising
 * thresholds and buys them in order. The service pairs the upgrade list with the requirement list
 * by position when it is created, so tests change the remote record or acquire upgrades before
 * calling StartResearch. After that they add DNA and purchase steps, and read back statuses,
 * progress, analytics events and quest events. Fake player levels decide whether research is open,
 * and a counter subscribed to the DNA event shows which gains were announced.
 */
#include "GrowthTestSupport.h"
#include "collection/research/DnaResearchService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace
{
using namespace growthtest;
using Cretavale::Research::DnaResearchConfig;
using Cretavale::Research::DnaResearchService;
using Reach = DnaResearchService::ReachStatus;
using Acquisition = DnaResearchService::AcquisitionStatus;

// Makes one entry of the requirement list. It names no upgrade: it applies to whichever step ends
// up at the same position in the timeline.
json Requirement(int dna, int cost, const std::string& currency = "RESEARCH")
{
    return {{"DnaNeeded", dna}, {"PurchaseCost", cost}, {"CurrencyType", currency}};
}

// Dinosaur 1 (Raptor) with every kind of upgrade; its timeline pedestal01, chance01, pose01 needs 10, 20, 30 DNA
// (thresholds 10, 30, 60) and costs 15 RESEARCH, 300 SOFT, 10 HARD. Repeated fossils bring 5, 10 and 20 DNA.
class ResearchTest : public GrowthTest
{
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        AddDino(GrowthDino(1, "Raptor", AllKinds("Raptor")));
        AddDino(GrowthDino(2, "Horn", AllKinds("Horn")));
        remote->typed["DnaResearch"] = {
            {"DinoDnaResearchConfigDict",
             {{"1",
               {{"UpgradesPriority", {"pedestal01", "chance01", "pose01"}},
                {"DnaUnlockRequirementsArray",
                 {Requirement(10, 15), Requirement(20, 300, "SOFT"), Requirement(30, 10, "HARD")}}}}}},
            {"NewFossil1StarDnaAmount", 2},
            {"NewFossil2StarDnaAmount", 4},
            {"NewFossil3StarDnaAmount", 6},
            {"RepeatedFossil1StarDnaAmount", 5},
            {"RepeatedFossil2StarDnaAmount", 10},
            {"RepeatedFossil3StarDnaAmount", 20}};
        // The level source and the quest events are registered before the research service is
        // created, so they are there when it needs them.
        ServiceLocator::GameServices::RegisterService<Cretavale::Research::IPlayerLevels>(levels);
        ServiceLocator::GameServices::RegisterService<Cretavale::Research::IQuestProgressEvents>(quests);
        StartUpgrades();
    }
    void TearDown() override
    {
        // The subscription belongs to an event of the research service, so it is dropped while
        // that service still exists.
        subscription.Reset();
        research.reset();
        GrowthTest::TearDown();
    }

    // Creates the service from the record as it stands now, so changes to the record or to the
    // acquired upgrades have to come first. It can be called again for a new run; the counter then
    // starts from zero.
    std::shared_ptr<DnaResearchService> StartResearch()
    {
        research = Await(DnaResearchService::Create(provider_, remote, upgrades));
        changes = 0;
        subscription = research->OnDnaAmountChanged.Subscribe([this] { ++changes; });
        return research;
    }

    std::shared_ptr<FakeLevels> levels = std::make_shared<FakeLevels>();
    std::shared_ptr<FakeQuestEvents> quests = std::make_shared<FakeQuestEvents>();
    std::shared_ptr<DnaResearchService> research;
    engine::Subscription subscription;
    int changes = 0;
};

TEST_F(ResearchTest, AGainThatPassesTheMaximumEndsThereReportsEveryThresholdAndCountsForTheQuests)
{
    StartResearch();
    // 15 DNA passes the threshold 10 but not 30, so one step is reported. Its RESEARCH cost
    // appears in the event as currency type mc.
    research->AddDna(1, 15);
    EXPECT_EQ(research->GetCurrentDna(1), 15);
    EXPECT_EQ(quests->raised, (std::vector<std::string>{"QuestsProgressEvents/DnaAcquireProgressEvent"}));
    ASSERT_EQ(Events("research_unlocked").size(), 1u);
    EXPECT_EQ(Events("research_unlocked")[0], "research_unlocked node_level=1 node_currencytype=mc "
                                              "node_currencyqty=15 hasenoughresources=0 dino_name=Raptor");

    // The current 15 plus 45 is exactly 60, and reaching the maximum counts; with 44 it ends at
    // 59.
    EXPECT_TRUE(research->DnaAmountWillMaxOutResearch(1, 45));
    EXPECT_FALSE(research->DnaAmountWillMaxOutResearch(1, 44));
    // 15 + 500 is cut to the maximum of 60, and the excess is lost.
    research->AddDna(1, 500);
    EXPECT_EQ(research->GetCurrentDna(1), 60);
    EXPECT_TRUE(research->HasMaxDna(1));
    // One notice per gain, although the second gain crossed two thresholds at once.
    EXPECT_EQ(changes, 2);
    // The thresholds 30 and 60 were crossed; reaching the maximum is a gain like any other for the quests.
    EXPECT_EQ(Events("research_unlocked").size(), 3u);
    EXPECT_EQ(quests->raised.size(), 2u);

    // Stored at once: the next run reads it.
    research.reset();
    // Starts a new run over the same stored data. The upgrades come back first because the
    // research is created from them.
    Restart();
    StartUpgrades();
    StartResearch();
    EXPECT_EQ(research->GetCurrentDna(1), 60);
}

TEST_F(ResearchTest, NothingHappensAtTheMaximumBeforeTheUnlockLevelOrForNoGain)
{
    // One level short of the activation level 5. The gain below is discarded rather than kept for
    // later: the amount is still 0 after the level rises.
    levels->level = 4;
    StartResearch();
    EXPECT_FALSE(research->IsDnaResearchEnabled());
    EXPECT_EQ(research->GetDnaResearchActivationLevel(), 5);
    research->AddDna(1, 10);
    EXPECT_EQ(research->GetCurrentDna(1), 0);

    // The service is not created again, so it has to ask for the player level at each call instead
    // of remembering it.
    levels->level = 5;
    EXPECT_TRUE(research->IsDnaResearchEnabled());
    // DNA never falls through AddDna: a negative amount is ignored just like zero.
    for (int amount : {0, -5})
        research->AddDna(1, amount);
    EXPECT_EQ(research->GetCurrentDna(1), 0);
    // Puts the meter directly at the maximum. The counter and the analytics are cleared
    // afterwards, so that only the AddDna call below is measured. The quest list is not cleared,
    // and its being empty at the end shows that neither the refused gains nor SetDna counted for
    // the quests.
    research->SetDna(1, 60);
    changes = 0;
    analytics->events.clear();
    research->AddDna(1, 10);
    EXPECT_EQ(research->GetCurrentDna(1), 60);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(quests->raised.empty());
}

TEST_F(ResearchTest, ThresholdsStatusesAndProgressFollowTheStepList)
{
    StartResearch();
    research->AddDna(1, 25);
    // Thresholds add up along the list: 10 for the first step plus 20 for the second gives 30.
    EXPECT_EQ(research->GetDnaNeeded(1, "chance01"), 30);
    EXPECT_EQ(research->GetUpgradeReachStatus(1, "pedestal01"), Reach::REACHED);
    EXPECT_EQ(research->GetUpgradeReachStatus(1, "chance01"), Reach::NOT_REACHED);
    // With 25 DNA the bar runs from the reached threshold 10 to the next one at 30: (25 - 10) / 20
    // = 0.75. Adding a preview of 3 gives (28 - 10) / 20 = 0.9.
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(1, 0), 0.75f);
    // A preview of DNA about to come counts, and the bar never runs past its ends.
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(1, 3), 0.9f);
    // The preview takes the amount to 65, which would be 55 / 20, so the result is held at 1.
    EXPECT_FLOAT_EQ(research->GetProgressBetweenUpgrades(1, std::string("pedestal01"), std::string("chance01"), 40), 1);
    // 25 lies below the start of this stretch, 30, which would make the progress negative; it is
    // held at 0.
    EXPECT_FLOAT_EQ(research->GetProgressBetweenUpgrades(1, std::string("chance01"), std::string("pose01"), 0), 0);
    // With neither end given there is nothing left to fill, so the bar counts as full.
    EXPECT_FLOAT_EQ(research->GetProgressBetweenUpgrades(1, std::nullopt, std::nullopt, 0), 1);
    EXPECT_EQ(research->GetMaxDna(1), 60);
    EXPECT_EQ(research->GetPurchaseCost(1, "chance01"), Cretavale::CreditAmount("SOFT", 300));
    // Levels are positions counted from 1, which leaves 0 free to mean that the upgrade is not on
    // the timeline, as for skin01. That upgrade is defined for the dinosaur but not listed, so it
    // has no cost either.
    EXPECT_EQ(research->GetUpgradeLevel(1, "pose01"), 3);
    EXPECT_EQ(research->GetUpgradeLevel(1, "skin01"), 0);
    EXPECT_FALSE(research->GetPurchaseCost(1, "skin01"));
    EXPECT_EQ(research->GetPreviousUpgrade(1, "chance01"), "pedestal01");
    EXPECT_FALSE(research->GetPreviousUpgrade(1, "pedestal01"));

    try
    {
        // Unlike the level and the cost, a threshold has no value that could mean "not listed", so
        // this call throws.
        research->GetDnaNeeded(1, "skin01");
        ADD_FAILURE() << "a step outside the list has no threshold";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "There is no upgrade 'skin01' for DinoId 1 (Parameter 'upgradeId')");
    }
}

TEST_F(ResearchTest, AReachedStepWaitsForItsPredecessorAndTheFirstNeedsNone)
{
    StartResearch();
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "pedestal01"), Acquisition::LOCKED);
    // 35 DNA passes both 10 and 30, so two steps are reached. Only the first can be bought,
    // because the second also needs its predecessor acquired.
    research->AddDna(1, 35);
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "pedestal01"), Acquisition::ACQUIRABLE);
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "chance01"), Acquisition::LOCKED);
    EXPECT_FALSE(research->IsPreviousUpgradeAcquired(1, "chance01"));
    EXPECT_TRUE(research->HasAnyAcquirableUpgrades(1));

    EXPECT_TRUE(research->PurchaseUpgrade(1, "pedestal01"));
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "pedestal01"), Acquisition::ACQUIRED);
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "chance01"), Acquisition::ACQUIRABLE);
    // research_points carries the DNA held at the time of the purchase, 35, not the threshold of
    // the step.
    EXPECT_EQ(Events("research_bought"),
              (std::vector<std::string>{"research_bought node_level=1 node_currencytype=mc node_currencyqty=15 "
                                        "research_points=35 dino_name=Raptor"}));
    // DNA is a meter, never spent.
    EXPECT_EQ(research->GetCurrentDna(1), 35);
    // A step bought already is not bought again.
    EXPECT_FALSE(research->PurchaseUpgrade(1, "pedestal01"));
    // The refused second purchase must leave no trace, neither an event here nor a second entry
    // among the acquired upgrades.
    EXPECT_EQ(Events("research_bought").size(), 1u);
    EXPECT_EQ(upgrades->GetAllAcquiredUpgrades(1).size(), 1u);
}

TEST_F(ResearchTest, WithEveryStepBoughtTheNextIsTheLastAndTheBarIsFull)
{
    StartResearch();
    // Cut to 60, so every step is reached and only the purchases are still open.
    research->AddDna(1, 100);
    std::optional<std::string> next;
    EXPECT_TRUE(research->TryGetNextNotAcquiredUpgradeId(1, next));
    EXPECT_EQ(next, "pedestal01");
    EXPECT_FALSE(research->GetLastAcquiredUpgradeId(1));
    // Runs over a copy of the list, so nothing that a purchase does inside the service can disturb
    // the loop.
    for (const auto& id : std::vector<std::string>(research->GetSortedUpgradeList(1)))
        research->PurchaseUpgrade(1, id);
    // The return value and the id have to be read together: false means that no step is left, yet
    // the id still names the last step, so a caller has something to show.
    EXPECT_FALSE(research->TryGetNextNotAcquiredUpgradeId(1, next));
    EXPECT_EQ(next, "pose01");
    EXPECT_FALSE(research->TryGetNextNotReachedUpgradeId(1, next));
    EXPECT_EQ(next, "pose01");
    EXPECT_EQ(research->GetLastAcquiredUpgradeId(1), "pose01");
    EXPECT_EQ(research->GetLastReachedUpgradeId(1), "pose01");
    EXPECT_FLOAT_EQ(research->GetProgressFromLastAcquiredToNextNotAcquired(1, 0), 1);
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(1, 0), 1);
    EXPECT_FALSE(research->HasAnyAcquirableUpgrades(1));
}

TEST_F(ResearchTest, StepsWithoutTheirUpgradePoseOrSkinAreDroppedWithTheirRequirement)
{
    // The pose upgrade of this one names a pose the dinosaur does not have.
    AddDino(GrowthDino(3, "Crest",
                       {Upgrade("pedestal01", "Pedestal"), Upgrade("pose01", "PoseFeature", "Crest-Dancing"),
                        Upgrade("skin01", "SkinFeature", "Crest-Amber"), Upgrade("pedestal02", "Pedestal")}));
    // Six ids meet five requirements, so pedestal02 at the end has no partner and is left out. Of
    // the other five, pose01 lacks its pose, ghost01 has no definition and the second pedestal01
    // is a repeat. That leaves the first and the fourth position.
    remote->typed["DnaResearch"]["DinoDnaResearchConfigDict"]["3"] = {
        {"UpgradesPriority", {"pedestal01", "pose01", "ghost01", "skin01", "pedestal01", "pedestal02"}},
        {"DnaUnlockRequirementsArray",
         {Requirement(10, 1), Requirement(20, 2), Requirement(30, 3), Requirement(40, 4), Requirement(50, 5)}}};
    // Opened before the service is created, because the list is filtered, and the messages logged,
    // during creation.
    engine::ScopedLogCapture log;
    StartResearch();
    EXPECT_EQ(research->GetSortedUpgradeList(3), (std::vector<std::string>{"pedestal01", "skin01"}));
    // The requirements of the dropped positions went with them.
    EXPECT_EQ(research->GetDnaNeeded(3, "skin01"), 50);
    // skin01 keeps the requirement of its original fourth position: it costs 4, and its threshold
    // is 10 + 40 = 50. Had the ids been dropped alone, it would have taken the second requirement.
    EXPECT_EQ(research->GetPurchaseCost(3, "skin01")->Amount, 4);
    EXPECT_EQ(research->GetMaxDna(3), 50);
    EXPECT_TRUE(
        log.Contains("5 requirements; the positions past the shorter list are left out", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Crest-Dancing", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("ghost01 of the dinosaur 3 has no definition", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("stands twice", engine::LogLevel::Warning));
}

TEST_F(ResearchTest, AStepAcquiredOutOfOrderMovesToTheFrontAndTakesThatPositionsRequirement)
{
    // Acquired before the research is created, because that is when the order of the steps is
    // settled.
    upgrades->AcquireUpgrade(1, "pose01");
    StartResearch();
    EXPECT_EQ(research->GetSortedUpgradeList(1), (std::vector<std::string>{"pose01", "pedestal01", "chance01"}));
    // Requirements stay at their positions while the steps move. pose01, now first, takes the
    // threshold 10 and the cost 15 RESEARCH, and chance01, now third, needs 10 + 20 + 30 = 60.
    EXPECT_EQ(research->GetDnaNeeded(1, "pose01"), 10);
    EXPECT_EQ(research->GetPurchaseCost(1, "pose01"), Cretavale::CreditAmount("RESEARCH", 15));
    EXPECT_EQ(research->GetDnaNeeded(1, "chance01"), 60);
    EXPECT_EQ(research->GetUpgradeLevel(1, "pedestal01"), 2);
    // The list stays as it was for the rest of the run.
    research->AddDna(1, 30);
    research->PurchaseUpgrade(1, "pedestal01");
    EXPECT_EQ(research->GetSortedUpgradeList(1)[1], "pedestal01");
    // Its predecessor is bought by now, but the 30 DNA held does not reach 60, so the step stays
    // locked.
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, "chance01"), Acquisition::LOCKED);
}

TEST_F(ResearchTest, ADinosaurWithoutATimelineHasNoStepsAndAFullMeter)
{
    StartResearch();
    EXPECT_TRUE(research->GetSortedUpgradeList(2).empty());
    // The maximum is the sum of the requirements, which is 0 without steps. The meter at 0
    // therefore already counts as full, and a gain is refused as it is at any maximum.
    EXPECT_EQ(research->GetMaxDna(2), 0);
    EXPECT_TRUE(research->HasMaxDna(2));
    research->AddDna(2, 10);
    EXPECT_EQ(research->GetCurrentDna(2), 0);
    // Filled beforehand to show that the call clears the id when there is no step to name, instead
    // of leaving the caller's old value.
    std::optional<std::string> next = "stale";
    EXPECT_FALSE(research->TryGetNextNotReachedUpgradeId(2, next));
    EXPECT_FALSE(next);
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(2, 0), 1);
}

TEST_F(ResearchTest, AStepThatNeedsNoDnaOfItsOwnIsFullOnceReached)
{
    // The thresholds become 0, 0 and 30, so the first two steps are reached before any DNA is
    // gained.
    remote->typed["DnaResearch"]["DinoDnaResearchConfigDict"]["1"]["DnaUnlockRequirementsArray"] = {
        Requirement(0, 1), Requirement(0, 1), Requirement(30, 1)};
    StartResearch();
    EXPECT_EQ(research->GetUpgradeReachStatus(1, "chance01"), Reach::REACHED);
    // Both thresholds are 0, so the stretch has no length to divide by; a reached step is reported
    // as full instead.
    EXPECT_FLOAT_EQ(research->GetProgressBetweenUpgrades(1, std::string("pedestal01"), std::string("chance01"), 0), 1);
    // The last reached step is chance01 at 0 and the next is pose01 at 30. The bar starts at 0 /
    // 30, and after 15 DNA it stands at 15 / 30.
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(1, 0), 0);
    research->AddDna(1, 15);
    EXPECT_FLOAT_EQ(research->GetProgressFromLastReachedToNextNotReached(1, 0), 0.5f);
}

TEST_F(ResearchTest, DnaOfAFossilByQualityAndFamily)
{
    StartResearch();
    using Cretavale::Inventory::FossilRarity;
    // A fossil that is new to its family uses the NewFossil amounts, a repeated one the
    // RepeatedFossil amounts. NONE has no amount in the record and is worth 0.
    const std::tuple<FossilRarity, bool, int> cases[] = {
        {FossilRarity::POOR, true, 2},  {FossilRarity::AVERAGE, true, 4},   {FossilRarity::SUPERB, true, 6},
        {FossilRarity::POOR, false, 5}, {FossilRarity::AVERAGE, false, 10}, {FossilRarity::SUPERB, false, 20},
        {FossilRarity::NONE, false, 0}};
    for (auto [quality, isNew, dna] : cases)
        EXPECT_EQ(research->GetDnaValue(quality, isNew), dna);
}

TEST_F(ResearchTest, WithoutALevelSourceTheResearchIsOpenAndWithoutARecordItHasNoSteps)
{
    // Removed before the service is created. With nobody to ask for the level, the research must
    // be open rather than locked for good, and it reports the activation level 1.
    ServiceLocator::GameServices::DeregisterService<Cretavale::Research::IPlayerLevels>();
    StartResearch();
    EXPECT_TRUE(research->IsDnaResearchEnabled());
    EXPECT_EQ(research->GetDnaResearchActivationLevel(), 1);

    engine::ScopedLogCapture log;
    // Created directly, because StartResearch would pass the fixture's filled record. A missing
    // record is logged as an error, and the service still works with empty timelines.
    research = Await(DnaResearchService::Create(provider_, std::make_shared<FakeRemoteConfig>(), upgrades));
    EXPECT_TRUE(log.Contains("\"DnaResearch\" has no record", engine::LogLevel::Error));
    EXPECT_TRUE(research->GetSortedUpgradeList(1).empty());
}

} // namespace
