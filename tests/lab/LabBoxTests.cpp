/*
 * Tests the lab's boxes without the screens: how finds are grouped, what a reveal keeps and
 * grants, what an instant finish costs and what the tables hold. A box waits, runs, finishes and
 * is then revealed, and Reveal refuses it in the first two states and once it has been revealed.
 * Boxes and finds exist both in memory and as stored rows; Restart rebuilds the first from the
 * second, so a check after it shows what was really stored. The static flag onboardingAllowSave
 * decides whether changes reach the tables, and while it is off they wait in memory for a
 * checkpoint.
 */
#include "LabTestSupport.h"
#include "engine/log/Log.h"
#include "lab/LabRunBoxes.h"
#include "lab/LabStart.h"
#include "legacy-save/LegacyRecords.h"
#include "progression/tutorial/TutorialService.h"
#include "progression/tutorial/TutorialStart.h"

#include <algorithm>
#include <set>

namespace
{
using namespace labtest;
using Cretavale::SaveManager;

class LabBoxTest : public LabTest
{
protected:
    // Revealed fossils of a dinosaur as (bone, rarity), in id order.
    std::vector<std::pair<std::string, FossilRarity>> Revealed(int32_t dinoId)
    {
        // The first flag asks for finds still in the lab and the second for revealed ones, so this
        // call leaves out everything that waits in a box.
        std::vector<std::pair<std::string, FossilRarity>> found;
        for (const auto& fossil : inventory->GetOwnedFossils(false, true, dinoId))
            found.emplace_back(fossil->Fossil().value_or("?"), fossil->Rarity());
        return found;
    }
    static std::vector<std::string> Stash()
    {
        // The id list is optional in the save; a missing list reads as an empty stash.
        return SaveManager::museumInventorySaveData.museumInventoryIdList.value_or(std::vector<std::string>{});
    }
};

TEST_F(LabBoxTest, AVisitGroupsFossilsAndAmbersByDinosaurAndGivesEachItemItsOwnBox)
{
    // One object stands for one visit, here to expedition 1. It remembers the boxes it has made,
    // so a later find of the same kind and dinosaur joins the box already there.
    LabRunBoxes run(*lab, 1);
    for (const char* bone : {"Skull", "Tail", "Spine"})
        run.AddFind(NewFossil(1, bone));
    for (const char* bone : {"Skull", "Tail"})
        run.AddFind(NewFossil(2, bone));
    run.AddFind(NewAmber(1));
    run.AddFind(NewAmber(1));
    run.AddFind(NewItem("TraceFossils", "Footprint"));
    run.AddFind(NewItem("TraceFossils", "Burrow"));

    // Nine finds make five boxes: three bones of dinosaur 1, two bones of dinosaur 2, two ambers
    // together, and one box for each item even though both belong to one collection.
    ASSERT_EQ(boxes->GetAllBoxes().size(), 5u);
    // A multiset, because the two item boxes give the same pair and a plain set would merge them.
    // It also leaves the order of the boxes open.
    std::multiset<std::pair<LabBoxKind, int>> kinds;
    for (const auto& box : boxes->GetAllBoxes())
    {
        kinds.insert({box->Kind(), box->CollectableCount()});
        EXPECT_TRUE(box->WaitingToAnalysis());
        EXPECT_EQ(box->OriginalExpeditionId(), 1);
        // Each find carries its box's id, which is what ties it to its box again when the lab is
        // loaded.
        for (const auto& find : box->Collectables())
            EXPECT_EQ(find->BoxId(), box->Id());
    }
    EXPECT_EQ(kinds, (std::multiset<std::pair<LabBoxKind, int>>{{LabBoxKind::Fossil, 3},
                                                                {LabBoxKind::Fossil, 2},
                                                                {LabBoxKind::Amber, 2},
                                                                {LabBoxKind::CollectionItem, 1},
                                                                {LabBoxKind::CollectionItem, 1}}));
    // The amber box analyses for its digsite's time; every find is in the inventory with its box.
    auto amberBox = run.Boxes().at("Amber_1");
    // A visit's boxes are keyed by kind and dinosaur id, as in "Amber_1".
    EXPECT_EQ(amberBox->AnalysisDurationInSeconds(), 150);
    EXPECT_EQ(inventory->GetAllOwnedCollectables(true, false).size(), 9u);
    EXPECT_EQ(StoredRows<LabBoxDao>().size(), 5u);

    // The next start rebuilds the same boxes from the inventory and the rows.
    const auto before = boxes->GetAllBoxes();
    // `before` holds shared pointers, so the old boxes outlive the restart and can be compared
    // with the rebuilt ones.
    Restart();
    const auto after = boxes->GetAllBoxes();
    // Equal sizes must hold before the loop, which uses the same index in both lists. The loop
    // then also demands the same order.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(after[i]->Dao(), before[i]->Dao());
        EXPECT_EQ(after[i]->Kind(), before[i]->Kind());
        EXPECT_EQ(after[i]->CollectableCount(), before[i]->CollectableCount());
    }
    // The cast does not check the type. It relies on the first box being the fossil box of
    // dinosaur 1, made by the first find added.
    EXPECT_EQ(std::static_pointer_cast<LabBoxFossil>(boxes->GetBox(before[0]->Id()))->DinoId(), 1);
    // GetBox throws for an unknown id, while FindBox returns null; use FindBox where a box may be
    // gone.
    EXPECT_THROW(boxes->GetBox(999), std::out_of_range);
}

TEST_F(LabBoxTest, AmberBoxTimesComeFromTheirDigsiteOrFallBack)
{
    EXPECT_EQ(LabBoxAmber::AnalysisDurationOf(0), 60);
    {
        engine::ScopedLogCapture log;
        // An id without an entry takes the time of the first entry and logs the fact, so a new
        // digsite still gets a usable time.
        EXPECT_EQ(LabBoxAmber::AnalysisDurationOf(7), 60); // the first entry
        EXPECT_TRUE(log.Contains("Couldn't find digsite of id 7 in DigsiteRemoteConfig"));
    }
    remote->typed["Amber"]["DigsiteAmberSettings"] = nlohmann::json::array();
    // An empty list has no first entry to fall back on, so the constant applies. The same holds
    // below when the whole setting is missing.
    EXPECT_EQ(LabBoxAmber::AnalysisDurationOf(0), LabBoxAmber::DEFAULT_ANALYSIS_TIME);
    remote->typed.erase("Amber");
    EXPECT_EQ(LabBoxAmber::AnalysisDurationOf(0), LabBoxAmber::DEFAULT_ANALYSIS_TIME);
}

TEST_F(LabBoxTest, AFossilRevealKeepsTheBestFossilOfEachBoneOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, FossilRarity>> owned;
        std::vector<std::pair<std::string, FossilRarity>> box;
        std::vector<std::pair<std::string, FossilRarity>> kept; // revealed afterwards, in id order
    };
    // An owned fossil gives way to a strictly higher rarity, and the result holds one fossil for
    // each bone. In the last case the owned Skull is average and the box has superb, superb and
    // poor: a superb one replaces it, its equal and the poor one are dropped, and one superb Skull
    // is left.
    const std::vector<Case> cases = {
        {"equal rarity keeps the old one",
         {{"Skull", FossilRarity::AVERAGE}},
         {{"Skull", FossilRarity::AVERAGE}},
         {{"Skull", FossilRarity::AVERAGE}}},
        {"a better one replaces it",
         {{"Skull", FossilRarity::POOR}},
         {{"Skull", FossilRarity::SUPERB}},
         {{"Skull", FossilRarity::SUPERB}}},
        {"a worse one is dropped",
         {{"Tail", FossilRarity::SUPERB}},
         {{"Tail", FossilRarity::POOR}},
         {{"Tail", FossilRarity::SUPERB}}},
        {"a new bone joins",
         {{"Skull", FossilRarity::POOR}},
         {{"Tail", FossilRarity::POOR}},
         {{"Skull", FossilRarity::POOR}, {"Tail", FossilRarity::POOR}}},
        {"two copies of a new bone: the first of equals",
         {},
         {{"Spine", FossilRarity::AVERAGE}, {"Spine", FossilRarity::AVERAGE}},
         {{"Spine", FossilRarity::AVERAGE}}},
        {"two copies of a new bone: the better",
         {},
         {{"Spine", FossilRarity::POOR}, {"Spine", FossilRarity::SUPERB}},
         {{"Spine", FossilRarity::SUPERB}}},
        {"two copies over an owned bone",
         {{"Skull", FossilRarity::AVERAGE}},
         {{"Skull", FossilRarity::SUPERB}, {"Skull", FossilRarity::SUPERB}, {"Skull", FossilRarity::POOR}},
         {{"Skull", FossilRarity::SUPERB}}},
    };
    // Each case gets a dinosaur of its own, 1 to 7, so the cases share one inventory without
    // mixing their bones.
    int32_t dino = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++dino;
        // The owned fossils are made before the box, so they come first in id order. The expected
        // lists rely on this: the owned Skull stands before the new Tail.
        for (const auto& [bone, rarity] : c.owned)
            OwnedFossil(dino, bone, rarity);
        auto box = FossilBox(dino, c.box);
        ASSERT_TRUE(FinishAndReveal(box));
        EXPECT_EQ(Revealed(dino), c.kept);
        EXPECT_TRUE(box->Revealed());
        EXPECT_EQ(boxes->FindBox(box->Id()), nullptr);
        EXPECT_TRUE(inventory->GetOwnedFossils(true, false, dino).empty()) << "nothing of the box stays in the lab";
        // Holds in every case, also where the box's only fossil was dropped as worse.
        EXPECT_TRUE(inventory->HasDinoUnlocked(dino));
    }
    // The tables say the same after a restart, and no box is left.
    Restart();
    // Counting starts again at 0, so each case meets the dinosaur it used in the first loop.
    dino = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Revealed(++dino), c.kept);
    }
    EXPECT_FALSE(boxes->HasBoxes());
    EXPECT_TRUE(StoredRows<LabBoxDao>().empty());
}

TEST_F(LabBoxTest, ANewDinosaurGoesIntoTheStashOnceAndItsDigsiteIsRecorded)
{
    // The dictionary is optional and empty at first, so it is created here with an entry for
    // digsite 2, the one both boxes come from.
    SaveManager::expeditionSaveData.locationSaveDict.emplace();
    (*SaveManager::expeditionSaveData.locationSaveDict)[2] = {};
    auto first = FossilBox(5, {{"Skull", FossilRarity::POOR}}, 60, 2);
    // Another bone of the same dinosaur from the same digsite. By the time this box is revealed
    // the dinosaur is no longer new, so the stash must not get a second "Dino5".
    auto second = FossilBox(5, {{"Tail", FossilRarity::POOR}}, 60, 2);
    ASSERT_TRUE(FinishAndReveal(first));
    ASSERT_TRUE(FinishAndReveal(second));
    EXPECT_EQ(Stash(), std::vector<std::string>{"Dino5"});
    auto& found = SaveManager::expeditionSaveData.locationSaveDict->at(2).dinossaurIdFoundDict;
    // Asserted before at(5) reads through the optional; reading an empty one would be undefined
    // behaviour.
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->at(5));
}

TEST_F(LabBoxTest, AmbersAreDeletedAndDuplicateItemsDroppedOnReveal)
{
    LabRunBoxes run(*lab, 0);
    run.AddFind(NewAmber(3));
    run.AddFind(NewAmber(3));
    auto amberBox = run.Boxes().at("Amber_3");
    ASSERT_TRUE(FinishAndReveal(amberBox));
    // Ambers are used up by the reveal, so they leave both the inventory and their table and do
    // not stay behind as revealed finds.
    EXPECT_TRUE(inventory->GetOwnedAmbers().empty());
    EXPECT_TRUE(StoredRows<CollectedAmbersDao>().empty());

    // AddFind returns the box the find went into. For items that is a new box each time, even for
    // the same item.
    auto firstItem = run.AddFind(NewItem("TraceFossils", "Footprint"));
    auto secondItem = run.AddFind(NewItem("TraceFossils", "Footprint"));
    ASSERT_TRUE(FinishAndReveal(firstItem));
    // The reveal of a duplicate succeeds and its box goes away; it is the find that is dropped,
    // which leaves one row for the two items.
    ASSERT_TRUE(FinishAndReveal(secondItem));
    auto items = inventory->GetOwnedCollectionItems(false, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->Revealed());
    EXPECT_EQ(StoredRows<CollectedCollectionItemsDao>().size(), 1u);
    EXPECT_FALSE(boxes->HasBoxes());
}

TEST_F(LabBoxTest, TheCallersGrantsFollowTheStoredRevealOnceAndNeverARefusedOne)
{
    constexpr const char* MC = Cretavale::CreditsNames::MC;
    auto box = FossilBox(1, {{"Skull", FossilRarity::POOR}});
    // Counts every call of a grant callback. The callbacks hold it by reference, so each Reveal is
    // awaited before the test goes on.
    int granted = 0;
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Await(box->Reveal([&granted] { ++granted; }))) << "a waiting box";
    }
    // A refused reveal must not call the callback at all, or a caller could be paid for a box that
    // is still waiting.
    EXPECT_EQ(granted, 0);
    lab->RevealBoxInstantly(box);
    EXPECT_TRUE(Await(box->Reveal(
        [this, &granted, box]
        {
            // The callback runs after the box has been marked as revealed and stored, so a failed
            // or refused reveal cannot leave a grant behind.
            ++granted;
            EXPECT_TRUE(box->Revealed()) << "the box is revealed and stored before anything is granted";
            credits->AddCredits(MC, 5, "RepeatedFossil");
        })));
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Await(box->Reveal([&granted] { ++granted; }))) << "a second reveal grants nothing";
    }
    EXPECT_EQ(granted, 1);
    Restart();
    EXPECT_FALSE(boxes->HasBoxes());
    // The 5 credits are still there after the restart and have not doubled, so the grant was
    // stored once along with the reveal.
    EXPECT_EQ(credits->GetCreditAmount(MC), 5);
    EXPECT_EQ(inventory->GetOwnedFossils(false, true, 1).size(), 1u);
}

TEST_F(LabBoxTest, OnlyAFinishedBoxStillInTheLabIsRevealed)
{
    auto box = FossilBox(1, {{"Skull", FossilRarity::POOR}});
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Await(box->Reveal())) << "a waiting box";
        lab->StartAnalysis(box);
        EXPECT_FALSE(Await(box->Reveal())) << "a running box";
    }
    // Both refusals left the find in the lab, so a reveal that comes too early costs nothing and
    // can be tried again.
    EXPECT_EQ(inventory->GetOwnedFossils(true, false, 1).size(), 1u);
    ASSERT_TRUE(FinishAndReveal(box));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Await(box->Reveal())) << "a second reveal grants nothing";
    // Still one revealed Skull: the refused second reveal added no copy.
    EXPECT_EQ(inventory->GetOwnedFossils(false, true, 1).size(), 1u);
}

TEST_F(LabBoxTest, TheInstantPriceIsFreeInTheTutorialAndRoundedUpToAtLeastOneAfterIt)
{
    struct Case
    {
        const char* name;
        LabBoxKind kind;
        int duration;
        int runFor; // seconds running before the price is asked; -1 waiting
        int price;
    };
    // The price is the remaining seconds times the rate of the kind, rounded up, and at least 1. A
    // waiting box of 250 s costs 2.5 at 0.01 and so 3; amber with 500 of 1000 s left costs 500 *
    // 0.02 = 10. A box that has run 90 of its 60 s has nothing left and still costs 1. Ten seconds
    // at 0.1 must come to exactly 1, so rounding up must not turn a tiny floating-point excess
    // into 2.
    const std::vector<Case> cases = {
        {"1 s left at 0.01", LabBoxKind::Fossil, 61, 60, 1},
        {"nothing left still costs 1", LabBoxKind::Fossil, 60, 90, 1},
        {"a waiting box: its whole duration", LabBoxKind::Fossil, 250, -1, 3},
        {"0.1 a second for 10 s is 1", LabBoxKind::CollectionItem, 10, -1, 1},
        {"0.1 a second for 11 s is 2", LabBoxKind::CollectionItem, 11, -1, 2},
        {"amber at 0.02", LabBoxKind::Amber, 1000, 500, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::shared_ptr<LabBoxBase> box;
        // The amber box is left empty and the item box is not handed to the lab, because the price
        // depends on the kind, the duration and the time run, not on the finds.
        if (c.kind == LabBoxKind::Fossil)
            box = FossilBox(1, {{"Skull", FossilRarity::POOR}}, c.duration);
        else if (c.kind == LabBoxKind::Amber)
            box = LabBoxAmber::Create(*boxes, 0, c.duration);
        else
            box = LabBoxCollectionItem::Create(*boxes, NewItem("A", "B"), 0, c.duration);
        // A runFor of -1 skips the start, so the box is still waiting when the price is asked.
        if (c.runFor >= 0)
        {
            lab->StartAnalysis(box);
            Advance(std::chrono::seconds(c.runFor));
        }
        // The same box is priced twice with nothing but the tutorial flag changed, so the free
        // price can come from nowhere else.
        tutorial->firstDinoDone = false;
        EXPECT_EQ(box->GetInstantRevealHcCost(), 0);
        tutorial->firstDinoDone = true;
        EXPECT_EQ(box->GetInstantRevealHcCost(), c.price);
        // Finishing and then deleting the box leaves no running analysis and no box behind for the
        // next case.
        lab->RevealBoxInstantly(box);
        box->DeleteBox();
    }
}

TEST_F(LabBoxTest, WithTheSaveGateOffTheTableWaitsForTheCheckpoint)
{
    auto kept = FossilBox(1, {{"Skull", FossilRarity::POOR}});
    auto revealed = FossilBox(2, {{"Skull", FossilRarity::POOR}});
    // Both rows must have reached the table before it is read, as `before` is the state that later
    // checks compare against.
    FlushDatabase();
    const auto before = StoredRows<LabBoxDao>();
    ASSERT_EQ(before.size(), 2u);

    // A tutorial section: a new box, a start, a reveal, all in memory only.
    SaveManager::onboardingAllowSave = false;
    // With the flag off, the new box, the start and the reveal change the boxes in memory while
    // the table keeps its two rows.
    auto added = FossilBox(3, {{"Skull", FossilRarity::POOR}});
    lab->StartAnalysis(kept);
    ASSERT_TRUE(FinishAndReveal(revealed));
    // The revealed box's row may not be deleted yet, so its removal is held back until a
    // checkpoint. The other box and the new one add no delete.
    EXPECT_EQ(persistence->HeldDeleteCount(), 1u);
    EXPECT_EQ(StoredRows<LabBoxDao>(), before);
    persistence->SaveAllBoxesToDatabase(); // a checkpoint with saving still off writes nothing
    EXPECT_EQ(StoredRows<LabBoxDao>(), before);

    // The game ends before the checkpoint: the lab comes back as the section found it.
    Restart();
    // Saving is switched on again after the restart, so the restart itself happens with the
    // section's changes still unsaved.
    SaveManager::onboardingAllowSave = true;
    ASSERT_EQ(boxes->GetAllBoxes().size(), 2u);
    EXPECT_TRUE(boxes->GetBox(kept->Id())->WaitingToAnalysis());
    EXPECT_TRUE(boxes->GetBox(revealed->Id())->WaitingToAnalysis());
    // The fossil is back in the lab as well. Had the inventory been saved without the boxes, the
    // box would return without its find.
    EXPECT_EQ(inventory->GetOwnedFossils(true, false, 2).size(), 1u);

    // This time the section reaches its checkpoints.
    SaveManager::onboardingAllowSave = false;
    // The restart built new box objects, so the box is fetched again by id; `revealed` still
    // points to the one from before and is used for its id alone.
    auto again = boxes->GetBox(revealed->Id());
    ASSERT_TRUE(FinishAndReveal(again));
    // Made anew, because the first box of dinosaur 3 was never stored and was lost in the restart.
    added = FossilBox(3, {{"Skull", FossilRarity::POOR}});
    SaveManager::onboardingAllowSave = true;
    // A checkpoint covers the finds and the boxes. Saving one without the other would leave rows
    // without finds or finds without a box.
    inventory->SaveAllInventoryToDatabase();
    persistence->SaveAllBoxesToDatabase();
    // Switched off again before the restart, so what is loaded afterwards is what the two calls
    // above wrote.
    SaveManager::onboardingAllowSave = false;
    Restart();
    SaveManager::onboardingAllowSave = true;
    std::set<int32_t> ids;
    for (const auto& box : boxes->GetAllBoxes())
        ids.insert(box->Id());
    // The held delete took effect at the checkpoint, so the revealed box is gone while the
    // untouched and the new one remain.
    EXPECT_EQ(ids, (std::set<int32_t>{kept->Id(), added->Id()}));
    EXPECT_EQ(Revealed(2).size(), 1u);
}

TEST_F(LabBoxTest, LoadingRemovesRowsWithoutFindsAndGivesStrandedFindsABoxAgain)
{
    // A row whose finds were revealed without the row going (an older save), and finds whose row is missing.
    auto revealedBox = FossilBox(1, {{"Skull", FossilRarity::POOR}});
    // Given a duration of 600 and expedition 1, so the checks below can tell that both are lost
    // together with the row.
    auto strandedBox = FossilBox(2, {{"Skull", FossilRarity::POOR}, {"Tail", FossilRarity::POOR}}, 600, 1);
    auto item = NewItem("TraceFossils", "Burrow");
    // A box id of 0 stands for no box.
    item->SetBox(0);
    lab->AddCollectableToLab(item); // an item that never had a box
    // The finds are revealed by hand and not through the box's Reveal, which would have removed
    // the row as well.
    for (const auto& fossil : revealedBox->Fossils())
    {
        fossil->UpdateStatus(State::REVEALED);
        inventory->AddCollectableToInventory(fossil);
    }
    // This removes the row alone; the two fossils stay in the lab and still carry the box's id.
    persistence->DeleteBoxDao(strandedBox->Dao());
    const int32_t strandedId = strandedBox->Id();

    engine::ScopedLogCapture log;
#if CRETAVALE_DEV_BUILD
    // A known analysis time for every dinosaur (this fixture has no catalogue to give the dinosaur's own).
    LabBoxFossil::quickLabTimer = true;
#endif
    Restart();
#if CRETAVALE_DEV_BUILD
    LabBoxFossil::quickLabTimer = false;
#endif
    EXPECT_TRUE(log.Contains("Box " + std::to_string(revealedBox->Id()) + " has no finds in the lab"));
    // The new box takes the id the finds already carry, so the finds and the row agree without
    // changing the finds.
    EXPECT_TRUE(log.Contains("2 fossil find(s) had no box; they wait in box " + std::to_string(strandedId)));
    EXPECT_TRUE(log.Contains("1 collection item find(s) had no box"));
    EXPECT_EQ(boxes->FindBox(revealedBox->Id()), nullptr);
    auto recovered = std::static_pointer_cast<LabBoxFossil>(boxes->GetBox(strandedId));
    EXPECT_EQ(recovered->CollectableCount(), 2);
    EXPECT_TRUE(recovered->WaitingToAnalysis());
#if CRETAVALE_DEV_BUILD
    EXPECT_EQ(recovered->AnalysisDurationInSeconds(), LabBoxFossil::QuickLabTimerSeconds)
        << "the analysis a new box of the dinosaur gets, not none";
#endif
    // The expedition was stored in the lost row and cannot be told from the finds, so it comes
    // back as 0 and not as 1.
    EXPECT_EQ(recovered->OriginalExpeditionId(), 0);
    ASSERT_EQ(boxes->GetAllBoxes().size(), 2u);
    auto itemBox = boxes->GetAllBoxes().back();
    EXPECT_EQ(itemBox->Kind(), LabBoxKind::CollectionItem);
    // The item had no id to reuse, so it gets a box with a new one and is updated to match.
    EXPECT_EQ(itemBox->Collectables().front()->BoxId(), itemBox->Id());
    EXPECT_EQ(itemBox->AnalysisDurationInSeconds(), LabBoxCollectionItem::AnalysisDuration());

    // The mended state is stored: the next start needs no mending.
    engine::ScopedLogCapture quiet;
    // Watched by a capture of its own, so the messages of the mending restart do not count here.
    Restart();
    EXPECT_FALSE(quiet.Contains("[Lab]"));
    EXPECT_EQ(boxes->GetAllBoxes().size(), 2u);
    // The recovered fossil box and the item's box; the row without finds has been deleted from the
    // table and not just skipped.
    EXPECT_EQ(StoredRows<LabBoxDao>().size(), 2u);
}

TEST_F(LabBoxTest, BoxIdsAreNotHandedOutAgainToFindsThatStillCarryThem)
{
    // A revealed item keeps the id of its box; the box row is gone and the id is the highest one.
    auto first = LabBoxCollectionItem::Create(*boxes, NewItem("TraceFossils", "Footprint"), 0, 0);
    lab->AddCollectableToLab(first->Collectable());
    ASSERT_TRUE(FinishAndReveal(first));
    // After this restart no box row is left to show which ids were used. The next id therefore has
    // to take account of the ids that finds still carry, or it would start again at the first
    // box's id.
    Restart();
    auto next = LabBoxCollectionItem::Create(*boxes, NewItem("TraceFossils", "Burrow"), 0, 0);
    lab->AddCollectableToLab(next->Collectable());
    EXPECT_GT(next->Id(), first->Id());
    // If both items carried the same box id, this load could put the old Footprint into the new
    // box. Finding "Burrow" in it shows that the ids kept them apart.
    Restart();
    auto loaded = std::static_pointer_cast<LabBoxCollectionItem>(boxes->GetBox(next->Id()));
    ASSERT_NE(loaded->Collectable(), nullptr);
    EXPECT_EQ(loaded->Collectable()->ItemId(), "Burrow");
}

TEST_F(LabBoxTest, AnAmberBoxRecordsTheFirstAnalysedAmber)
{
    auto record = std::make_shared<FakeAmberRecord>();
    ServiceLocator::GameServices::RegisterService<IAmberAnalysisRecord>(record);
    // The box is empty, so the record follows from the box finishing its analysis and not from the
    // ambers in it.
    auto box = LabBoxAmber::Create(*boxes, 0, 30);
    lab->StartAnalysis(box);
    EXPECT_FALSE(record->analyzed);
    // Exactly the box's duration: an analysis is over when the time is reached, not a second
    // later. The update that follows is what notices it.
    Advance(std::chrono::seconds(30));
    lab->UpdateAllBoxesStates();
    EXPECT_TRUE(record->analyzed);
    auto second = LabBoxAmber::Create(*boxes, 0, 30);
    lab->RevealBoxInstantly(second);
    // The second box finishes by the instant way, which must not set the record again.
    EXPECT_EQ(record->sets, 1);
}

} // namespace

namespace
{
using namespace labtest;

TEST_F(LabTest, TheStartHandsTheTutorialItsCheckpointOfTheBoxes)
{
    // The database provider is registered before the starts, which need it to load and store rows.
    ServiceLocator::GameServices::RegisterService<QuillGames::Database::IDatabaseProvider>(provider);
    // The tutorial is started before the lab, so it is there to receive the checkpoint that saves
    // the boxes. Each start is awaited before the next, as persistence comes before the box
    // service and that before the lab.
    Await(Cretavale::Tutorial::StartTutorial());
    Await(StartLabBoxPersistence());
    Await(StartLabBoxService());
    Await(StartLabService());
    auto startedBoxes = ServiceLocator::GameServices::GetService<LabBoxService>();
    auto startedLab = ServiceLocator::GameServices::GetService<LabService>();
    ASSERT_TRUE(startedBoxes && startedLab);

    // A tutorial section digs a box; its end writes the finds and the box together.
    Cretavale::SaveManager::onboardingAllowSave = false;
    // Saving is off here, so the box and its fossil exist in memory alone until the tutorial ends.
    auto box = LabBoxFossil::Create(*startedBoxes, 1, 0, 20);
    auto fossil = NewFossil(1, "Skull");
    box->AddCollectable(fossil);
    startedLab->AddCollectableToLab(fossil);
    EXPECT_TRUE(StoredRows<LabBoxDao>().empty());
    ServiceLocator::GameServices::GetService<Cretavale::Tutorial::TutorialService>()->EndTutorial();
    // The test itself calls no save, so the row can come only from the checkpoint that ending the
    // tutorial runs. The fossil's row must arrive with it, or the next load would find a box
    // without finds.
    EXPECT_EQ(StoredRows<LabBoxDao>(), std::vector<LabBoxDao>{box->Dao()});
    EXPECT_EQ(StoredRows<CollectedFossilsDao>().size(), 1u);
}

} // namespace
