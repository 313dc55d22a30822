/*
 * Checks how collectables come to appear on digsites, which item is picked there, and when a
 * collection counts as complete with a reward to take. LuckProtectionTest drives the appearance
 * controller alone, with limits and a save held in memory. CollectionServiceTest goes through the
 * whole service, over a real database and a faked remote config, and restarts it to see what was
 * stored. Both put a scripted generator in place of the shared one; the values left in it
 * afterwards show whether a call rolled or was decided by a streak.
 */
#include "CollectionTestSupport.h"
#include "collection/collections/CollectableAppearanceController.h"
#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace
{
using namespace collectiontest;
using namespace Cretavale::Collection;
using Cretavale::Digsite::Collectables::CollectableAppearanceController;
using Cretavale::Digsite::Collectables::ICollectableAppearanceSave;
using Cretavale::Digsite::Collectables::ICollectableLuckConfig;
using nlohmann::json;
using State = CollectableAnalysisState;

// A limit left unset is handed out as 0, so a test also gives a high value to a limit it wants
// kept out of the way.
struct Limits final : ICollectableLuckConfig
{
    int appear = 0, nonAppear = 0, penalty = 0;
    int GetAppearStreakLimit() const override { return appear; }
    int GetNonAppearStreakLimit() const override { return nonAppear; }
    int GetAppearanceStreakPenaltyDuration() const override { return penalty; }
};

struct MemorySave final : ICollectableAppearanceSave
{
    int appearance = 0, nonAppearance = 0, penaltyLeft = 0;
    bool analyzed = false;
    int GetAppearanceStreak() const override { return appearance; }
    int GetNonAppearanceStreak() const override { return nonAppearance; }
    int GetGoodLuckProtectionDurationLeft() const override { return penaltyLeft; }
    void SetGoodLuckProtectionDurationLeft(int value) override { penaltyLeft = value; }
    // One streak grows while the other falls to 0, so after this call they are never both above 0.
    // Outcomes true, true, false give appearance 1, 2, 0 and nonAppearance 0, 0, 1.
    void UpdateAppearanceStreak(bool didAppear) override
    {
        appearance = didAppear ? appearance + 1 : 0;
        nonAppearance = didAppear ? 0 : nonAppearance + 1;
    }
    void ResetAppearanceStreaks() override { appearance = nonAppearance = 0; }
    bool GetHasAnalyzedACollectable() const override { return analyzed; }
    void SetHasAnalyzedACollectable(bool value) override { analyzed = value; }
};

class LuckProtectionTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Random::SetShared(random); }
    void TearDown() override { engine::Random::SetShared(nullptr); }

    // One digsite after the other; each entry says whether it got the collectable.
    std::vector<bool> Digsites(CollectableAppearanceController& controller, int count, float chance)
    {
        std::vector<bool> outcomes;
        for (int i = 0; i < count; ++i)
            outcomes.push_back(controller.TryLuckProtectCollectableAppearance(chance));
        return outcomes;
    }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    // The controller works on the same object, so tests can read and set the streaks from outside.
    std::shared_ptr<MemorySave> save = std::make_shared<MemorySave>();
};

TEST_F(LuckProtectionTest, ARunWithoutEndsInAGuaranteedAppearanceWithoutARoll)
{
    Limits limits;
    // Out of reach in this test, so only the limit of 3 misses can decide.
    limits.appear = 9;
    limits.nonAppear = 3;
    CollectableAppearanceController controller(limits, save);
    random->values = {0.9f, 0.9f, 0.9f, 0.9f};
    // Three rolls of 0.9 against 0.5 miss and bring nonAppearance to 3, the limit; the fourth call
    // is granted without a roll.
    EXPECT_EQ(Digsites(controller, 4, 0.5f), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(random->values.size(), 1u) << "the fourth digsite drew nothing";
    EXPECT_EQ(save->nonAppearance, 0);
    EXPECT_EQ(save->appearance, 1);
    // A draw at exactly the chance succeeds.
    random->values = {0.5f};
    EXPECT_TRUE(controller.TryLuckProtectCollectableAppearance(0.5f));
}

TEST_F(LuckProtectionTest, ARunWithStartsAPenaltyCountingTheDigsiteThatTriggersIt)
{
    Limits limits;
    limits.appear = 2;
    limits.nonAppear = 5;
    limits.penalty = 3;
    CollectableAppearanceController controller(limits, save);
    // At a chance of 1.0 each of these rolls succeeds, so a false result can only come from the
    // penalty.
    random->values = {0.0f, 0.0f, 0.0f};
    auto outcomes = Digsites(controller, 3, 1.0f);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, false}));
    // The third call finds appearance at 2, the limit: it clears both streaks, sets the penalty to
    // 3 and spends one at once, leaving 2.
    EXPECT_EQ(save->penaltyLeft, 2);
    EXPECT_EQ(save->appearance, 0);
    EXPECT_EQ(save->nonAppearance, 0);
    // Digsites under the penalty are not non-appearances; the sixth rolls again.
    EXPECT_EQ(Digsites(controller, 2, 1.0f), (std::vector<bool>{false, false}));
    EXPECT_EQ(save->nonAppearance, 0);
    // Of five calls only the first two drew; the three refused ones left the last value in place.
    EXPECT_EQ(random->values.size(), 1u);
    EXPECT_TRUE(controller.TryLuckProtectCollectableAppearance(1.0f));
    EXPECT_TRUE(random->values.empty());
}

TEST_F(LuckProtectionTest, EdgesOfTheLimits)
{
    // A penalty of 0 still refuses the digsite that reaches the limit and leaves -1, which is no penalty.
    Limits limits;
    limits.appear = 1;
    limits.nonAppear = 5;
    CollectableAppearanceController none(limits, save);
    random->values = {0.0f, 0.0f};
    EXPECT_EQ(Digsites(none, 3, 1.0f), (std::vector<bool>{true, false, true}));
    // The penalty of 0, less 1 for the refused digsite, gives -1; the third call above already
    // rolled again.
    EXPECT_EQ(save->penaltyLeft, -1);

    // Both limits reached: the guaranteed appearance wins.
    *save = MemorySave{};
    // UpdateAppearanceStreak cannot reach this state, as it zeroes one side, so both are written
    // by hand. The script is empty by now and the chance below is 0, so the appearance comes from
    // the streak.
    save->appearance = 4;
    save->nonAppearance = 4;
    limits.appear = 2;
    limits.nonAppear = 2;
    CollectableAppearanceController both(limits, save);
    EXPECT_TRUE(both.TryLuckProtectCollectableAppearance(0.0f));
    // 4 + 1: a granted appearance goes on counting, even past the appear limit of 2.
    EXPECT_EQ(save->appearance, 5);
}

// The shipped collection records with balancing values of the test's own.
class CollectionServiceTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        engine::Random::SetShared(random);
        // nlohmann::json reads a braced list as an object when every element is a pair that starts
        // with a string, and otherwise as an array. The additional brace level round the configs
        // is what makes them lists. Tests below rely on Footprint naming digsite 1 twice and on
        // Trilobite having no local record.
        remote->typed["AvailableCollections"] = {
            {"DigsiteToUnlockFeature", 2},
            {"CollectionItemAnalysisTime", 90},
            {"RepeatedObjectRewardConfig", {{"CreditId", "RESEARCH"}, {"Amount", 5}}},
            {"CollectionConfigs",
             {{{"CollectionId", "TraceFossils"},
               {"DecorationRewardId", "Globe_Pangaea"},
               {"RewardConfigs", {{{"CreditId", "SOFT"}, {"Amount", 800}}, {{"CreditId", "HARD"}, {"Amount", 10}}}},
               {"CollectionItemsItemConfigs",
                {{{"CollectionItemId", "Footprint"}, {"AvailableInDigsites", {1, 0, 1}}},
                 {{"CollectionItemId", "Coprolite"}, {"AvailableInDigsites", {1}}},
                 {{"CollectionItemId", "Trilobite"}, {"AvailableInDigsites", {1}}}}}},
              {{"CollectionId", "AncientPlants"},
               {"DecorationRewardId", "Fountain_Stone"},
               {"CollectionItemsItemConfigs",
                {{{"CollectionItemId", "FernFrond"}, {"AvailableInDigsites", {1, 3}}}}}}}}};
        // Digsite 3 has a candidate, FernFrond, but no entry here, which the appearance test
        // relies on.
        remote->typed["CollectionDigsitesBalancing"] = {{"AppearStreakLimit", 2},
                                                        {"NonAppearStreakLimit", 3},
                                                        {"AppearanceStreakPenaltyDuration", 2},
                                                        {"NewObjectAppearanceStreakLimit", 2},
                                                        {"RepeatedObjectAppearanceStreakLimit", 2},
                                                        {"DigsiteBalancingConfigs",
                                                         {{"0", {{"AppearChance", 0.5}, {"ChooseNewChance", 0.5}}},
                                                          {"1", {{"AppearChance", 0.25}, {"ChooseNewChance", 0.7}}}}}};
        // The collections are not started yet, so a test can still change the remote config or
        // begin capturing the log.
        inventory = StartInventory();
    }

    std::shared_ptr<CollectionService> StartCollections()
    {
        save = Await(CollectionSave::Create(provider_));
        // CollectionService::Create is not handed the save, so it is registered before the service
        // is made.
        ServiceLocator::GameServices::RegisterService<CollectionSave>(save);
        return Await(CollectionService::Create(inventory, provider_, remote));
    }
    std::shared_ptr<CollectionService> Restart()
    {
        // Both objects were built over the old database and are let go before it closes.
        // StartCollections refills save, but service is set only by the caller's assignment.
        service.reset();
        save.reset();
        inventory = RestartInventory();
        return StartCollections();
    }
    // Puts an item straight into the inventory, REVEALED unless told otherwise. Each call makes a
    // new collectable; it does not change the state of an earlier one.
    void Own(const std::string& collection, const std::string& item, State state = State::REVEALED)
    {
        inventory->AddCollectableToInventory(Item(*inventory, collection, item, state));
    }
    // A pick moves the loot streaks but does not add the item to the inventory, so tests call Own
    // when it should count as owned.
    std::string Pick(int32_t digsite)
    {
        CollectionItemPtr item;
        EXPECT_TRUE(service->TryGetEligibleItemForDigsite(digsite, item));
        return item ? item->Id() : "";
    }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<InventoryService> inventory;
    std::shared_ptr<CollectionSave> save;
    std::shared_ptr<CollectionService> service;
};

TEST_F(CollectionServiceTest, CollectionsJoinTheRemoteListToTheLocalRecordsAndLeaveOutWhatDoesNotFit)
{
    auto& configs = remote->typed["AvailableCollections"]["CollectionConfigs"];
    configs.push_back({{"CollectionId", "../Secrets"}, {"CollectionItemsItemConfigs", json::array()}});
    configs.push_back({{"CollectionId", "NoSuchCollection"}, {"CollectionItemsItemConfigs", json::array()}});
    // A collection none of whose items has a local record would be complete at once, reward and all.
    configs.push_back({{"CollectionId", "FossilHunters"},
                       {"DecorationRewardId", "Statue_Anning"},
                       {"RewardConfigs", {{{"CreditId", "HARD"}, {"Amount", 25}}}},
                       {"CollectionItemsItemConfigs", {{{"CollectionItemId", "NoSuchItem"}}}}});
    // Capturing begins before the start, since the messages are logged while the collections are
    // built.
    engine::ScopedLogCapture log;
    service = StartCollections();
    EXPECT_TRUE(log.Contains("\"FossilHunters\" has no item with a local record; the collection is left out",
                             engine::LogLevel::Error));
    // The unknown item is left out (plain information); a name that is no plain id, and a collection without
    // records, are left out with an error.
    EXPECT_TRUE(log.Contains("ATTENTION! The 'collections' remote config has an item that doesn't exist: Trilobite"));
    EXPECT_TRUE(log.Contains("\"../Secrets\" is not a plain name", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("\"NoSuchCollection\" did not load", engine::LogLevel::Error));
    const auto& collections = service->GetCollections();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(collections[0]->Id(), "TraceFossils");
    EXPECT_EQ(collections[0]->NameLocaleKey(), "CollectionName_TraceFossils");
    EXPECT_EQ(collections[0]->Items().size(), 2u);
    EXPECT_EQ(collections[0]->Items()[1]->NameLocaleKey(), "CollectionItemName_TraceFossils_Coprolite");
    EXPECT_EQ(collections[0]->RewardCredits(), (std::vector<CreditAmount>{{"SOFT", 800}, {"HARD", 10}}));
    EXPECT_EQ(collections[0]->DecorationRewardId(), "Globe_Pangaea");
    CollectionItemPtr item;
    EXPECT_TRUE(collections[0]->TryGetItem("Coprolite", item));
    EXPECT_FALSE(collections[0]->TryGetItem("Trilobite", item));
    EXPECT_EQ(service->AnalysisDuration(), 90);
    EXPECT_EQ(service->RepeatedObjectReward().Amount, 5);

    // Candidates per digsite: collection order, then item order, each item once.
    auto inOne = service->GetPossibleItemsInDigsite(1);
    // Footprint lists digsite 1 twice yet counts once, Trilobite is gone, and FernFrond from the
    // second collection comes last.
    ASSERT_EQ(inOne.size(), 3u);
    EXPECT_EQ(inOne[0]->Id(), "Footprint");
    EXPECT_EQ(inOne[2]->Id(), "FernFrond");
    EXPECT_EQ(service->GetItemCandidatesCountInDigsite(0), 1);
    EXPECT_EQ(service->GetItemCandidatesCountInDigsite(5), 0);
    EXPECT_TRUE(service->GetPossibleItemsInDigsite(5).empty());

    EXPECT_EQ(service->GetCollection("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Could not find collection with id 'Nope'", engine::LogLevel::Error));
    EXPECT_FALSE(service->IsCollectionComplete("Nope"));
}

TEST_F(CollectionServiceTest, ItemsMayAppearOnlyInTheUnlockingDigsiteUntilTheFirstIsRevealed)
{
    service = StartCollections();
    // DigsiteToUnlockFeature 2 is the digsite of id 1.
    EXPECT_FALSE(service->MaySpawnCollectableItem(0));
    EXPECT_TRUE(service->MaySpawnCollectableItem(1));
    // FernFrond is a candidate in digsite 3, so this refusal comes from the lock and not from an
    // empty list.
    EXPECT_FALSE(service->MaySpawnCollectableItem(3));
    EXPECT_FALSE(service->FeatureIsUnlocked());
    Own("TraceFossils", "Footprint", State::WAITING); // in the lab: not yet
    EXPECT_FALSE(service->MaySpawnCollectableItem(3));
    Own("TraceFossils", "Coprolite");
    // One revealed item opens the feature beyond the unlocking digsite, as 0 and 3 show below;
    // candidates are still needed.
    EXPECT_TRUE(service->FeatureIsUnlocked());
    EXPECT_TRUE(service->MaySpawnCollectableItem(0));
    EXPECT_TRUE(service->MaySpawnCollectableItem(3));
    EXPECT_FALSE(service->MaySpawnCollectableItem(5)) << "no candidates there";
}

TEST_F(CollectionServiceTest, AppearanceUsesTheDigsitesChanceAndItsStreaksSurviveARestart)
{
    engine::ScopedLogCapture log;
    service = StartCollections();
    // Against the chance of 0.25 these miss, hit and miss. No streak reaches its limit of 2 or 3,
    // so all three calls roll.
    random->values = {0.3f, 0.2f, 0.9f};
    EXPECT_FALSE(service->TryLuckProtectCollectionItemAppearance(1)); // 0.3 > 0.25
    EXPECT_TRUE(service->TryLuckProtectCollectionItemAppearance(1));
    EXPECT_FALSE(service->TryLuckProtectCollectionItemAppearance(1));
    // A digsite without a balancing entry is logged once, gets nothing and leaves the streaks alone.
    EXPECT_FALSE(service->TryLuckProtectCollectionItemAppearance(3));
    EXPECT_FALSE(service->TryLuckProtectCollectionItemAppearance(3));
    EXPECT_EQ(log.Count("has no entry for the digsite 3", engine::LogLevel::Error), 1u);

    service = Restart();
    // Row() belongs to the database-backed save, hence the cast. It is unchecked and relies on the
    // service using that type.
    auto streaks = std::static_pointer_cast<CollectionItemAppearanceSave>(service->AppearanceController().Save());
    EXPECT_EQ(streaks->Row().Id, 0);
    // The last roll before the restart missed, so one miss is read back; the two calls for digsite
    // 3 added none.
    EXPECT_EQ(streaks->GetNonAppearanceStreak(), 1);
    EXPECT_EQ(streaks->GetAppearanceStreak(), 0);
#if CRETAVALE_DEV_BUILD
    // A static switch that outlives the test, so it is set back right after use. It wins even in
    // digsite 3, which has no balancing entry.
    CollectionService::forceCollectionItemAppearanceOnDigsites = true;
    EXPECT_TRUE(service->TryLuckProtectCollectionItemAppearance(3));
    CollectionService::forceCollectionItemAppearanceOnDigsites = false;
    EXPECT_EQ(streaks->GetNonAppearanceStreak(), 1) << "the QA switch leaves the streaks alone";
#endif
}

TEST_F(CollectionServiceTest, LootPrefersOneSideByChanceAndForcesTheOtherAfterARun)
{
    service = StartCollections();
    CollectionItemPtr none;
    EXPECT_FALSE(service->TryGetEligibleItemForDigsite(5, none));
    EXPECT_EQ(none, nullptr);

    // All candidates new: a new one without a roll; digsite 1 has Footprint, Coprolite and FernFrond.
    random->picks = {1};
    // The scripted 1 is an index, counted from 0, into the new candidates Footprint, Coprolite and
    // FernFrond.
    EXPECT_EQ(Pick(1), "Coprolite");
    // Refers to the save of the running service, so the check after the restart asks the new
    // service instead.
    auto& streaks = *service->LootPicker().Save();
    EXPECT_EQ(streaks.GetNewObjectStreak(), 1);
    Own("TraceFossils", "Coprolite", State::WAITING); // still in the lab: owned all the same

    // Both sides: the roll chooses new (0.6 <= 0.7) or owned (0.8).
    random->values = {0.6f};
    // Coprolite is owned now, so the new side is Footprint and FernFrond, and index 1 means
    // FernFrond.
    random->picks = {1};
    EXPECT_EQ(Pick(1), "FernFrond");
    EXPECT_EQ(streaks.GetNewObjectStreak(), 2);
    // Two new in a row: the next is an owned one, without a roll, and both streaks start again.
    EXPECT_EQ(Pick(1), "Coprolite");
    EXPECT_EQ(streaks.GetNewObjectStreak(), 0);
    EXPECT_EQ(streaks.GetRepeatedObjectStreak(), 0);
    // Both lie above the ChooseNewChance of 0.7, so both picks go to the owned side and bring the
    // repeat streak to its limit of 2.
    random->values = {0.8f, 0.9f};
    EXPECT_EQ(Pick(1), "Coprolite");
    EXPECT_EQ(Pick(1), "Coprolite");
    EXPECT_EQ(streaks.GetRepeatedObjectStreak(), 2);
    // Two repeats in a row: a new one is forced.
    random->picks = {0};
    // Index 0 of the new side, which is still Footprint and FernFrond, as picking alone makes
    // nothing owned.
    EXPECT_EQ(Pick(1), "Footprint");
    EXPECT_EQ(streaks.GetRepeatedObjectStreak(), 0);
    EXPECT_TRUE(random->values.empty());

    // Every candidate owned: an owned one and a repeated step, no roll, even past the repeat limit (the forced
    // side is empty, so the rule falls through).
    Own("TraceFossils", "Footprint");
    Own("AncientPlants", "FernFrond");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Pick(1).empty());
    // 0 + 3, past the limit of 2: with no new candidate left to force, the streak is not reset.
    EXPECT_EQ(streaks.GetRepeatedObjectStreak(), 3);
    EXPECT_TRUE(random->values.empty());

    // The streaks are stored.
    service = Restart();
    EXPECT_EQ(service->LootPicker().Save()->GetRepeatedObjectStreak(), 3);
}

TEST_F(CollectionServiceTest, ACollectionWithoutAnItemItCanShowIsNeverComplete)
{
    // Its only item has no local record: the collection is left out, never complete, with no reward to take.
    remote->typed["AvailableCollections"]["CollectionConfigs"].push_back(
        {{"CollectionId", "FossilHunters"},
         {"DecorationRewardId", "Statue_Anning"},
         {"RewardConfigs", {{{"CreditId", "HARD"}, {"Amount", 25}}}},
         {"CollectionItemsItemConfigs", {{{"CollectionItemId", "Ghost"}, {"AvailableInDigsites", {1}}}}}});
    service = StartCollections();
    EXPECT_EQ(service->GetCollection("FossilHunters"), nullptr);
    EXPECT_EQ(service->GetCollections().size(), 2u);
    EXPECT_FALSE(service->IsCollectionComplete("FossilHunters"));
    EXPECT_FALSE(service->CollectionHasRewardToCollect("FossilHunters"));
    EXPECT_FALSE(service->HasAnyRewardToCollect());
}

TEST_F(CollectionServiceTest, ACompletedCollectionsRewardIsTakenOnceAlsoAfterARestart)
{
    service = StartCollections();
    EXPECT_FALSE(service->HasAnyRewardToCollect());
    Own("TraceFossils", "Footprint");
    EXPECT_TRUE(service->IsNew("TraceFossils", "Coprolite"));
    // An item in analysis does not count as collected, so the number stays at 1 and the collection
    // is incomplete.
    Own("TraceFossils", "Coprolite", State::IN_ANALYSIS);
    EXPECT_EQ(service->GetNumCollectedObjectsFromCollection("TraceFossils"), 1);
    EXPECT_FALSE(service->IsCollectionComplete("TraceFossils"));
    // A second Coprolite, now revealed, completes the collection: 2 of 2.
    Own("TraceFossils", "Coprolite");
    EXPECT_FALSE(service->IsNew("TraceFossils", "Coprolite"));
    EXPECT_TRUE(service->HasAnyItemFromCollection("TraceFossils"));
    EXPECT_FALSE(service->HasAnyItemFromCollection("AncientPlants"));
    // Trilobite has no local record, so the collection counts two items.
    EXPECT_TRUE(service->IsCollectionComplete("TraceFossils"));
    EXPECT_TRUE(service->CollectionHasRewardToCollect("TraceFossils"));
    EXPECT_TRUE(service->HasAnyRewardToCollect());
    EXPECT_FALSE(save->DidCollectRewards("TraceFossils"));

    save->SetCollectionRewardsAsCollected("TraceFossils");
    EXPECT_FALSE(service->HasAnyRewardToCollect());
    service = Restart();
    // The revealed items come back with the inventory and the taken mark with the save, so the
    // collection is complete again but offers no reward.
    EXPECT_TRUE(service->IsCollectionComplete("TraceFossils"));
    EXPECT_FALSE(service->CollectionHasRewardToCollect("TraceFossils"));
    EXPECT_FALSE(service->HasAnyRewardToCollect());
}

} // namespace
