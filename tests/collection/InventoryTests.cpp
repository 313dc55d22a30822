#include "CollectionTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace collectiontest;
using Cretavale::SaveManager;
using State = CollectableAnalysisState;

class InventoryTest : public CollectionTest
{
protected:
    // The rows of a table as the file holds them (read through a second database on the same file).
    template <class Row> std::vector<Row> StoredRows()
    {
        FlushDatabase();
        QuillGames::Database::SQLDatabase reader("reader", PathOf("GamePersistence.db"));
        auto rows = Await(reader.GetTable<Row>());
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return Key(a) < Key(b); });
        return rows;
    }
    template <class Row> static int32_t Key(const Row& row)
    {
        if constexpr (std::is_same_v<Row, UnlockedDinosaursDao>)
            return row.DinosaurId;
        else
            return row.UniqueCollectableId;
    }
};

TEST_F(InventoryTest, EachKindCountsItsOwnIdsFromTwoAndTheNextIsTheLargestPlusTwo)
{
    auto inventory = StartInventory();
    auto fossil = Fossil(*inventory, 1, "Skull");
    auto amber = Amber(*inventory, 1);
    auto item = Item(*inventory, "TraceFossils", "Footprint");
    EXPECT_EQ(fossil->UniqueCollectableId(), 2);
    EXPECT_EQ(amber->UniqueCollectableId(), 2);
    EXPECT_EQ(item->UniqueCollectableId(), 2);

    // Ids are taken at creation from what the inventory holds, so each find is added before the next is made.
    inventory->AddCollectableToInventory(fossil);
    EXPECT_EQ(Fossil(*inventory, 1, "Tail")->UniqueCollectableId(), 4);
    CollectedFossilsDao far;
    far.DinosaurId = 1;
    inventory->AddCollectableToInventory(FossilData::Create(far, 41));
    EXPECT_EQ(Fossil(*inventory, 1, "Tail")->UniqueCollectableId(), 43);
    EXPECT_EQ(Amber(*inventory, 1)->UniqueCollectableId(), 2);

    // A kind the inventory does not know gets 1 and is neither kept nor stored.
    struct Other final : Cretavale::Inventory::CollectableOf<CollectedAmbersDao>
    {
    };
    auto other = std::make_shared<Other>();
    other->Initialize({}, -1, inventory.get());
    EXPECT_EQ(other->UniqueCollectableId(), 1);
    inventory->AddCollectableToInventory(other);
    EXPECT_EQ(inventory->GetAllOwnedCollectables(true, false).size(), 1u); // fossil 41, still waiting
    EXPECT_TRUE(StoredRows<CollectedAmbersDao>().empty());

    // After a restart the ids go on from the stored ones; deleting the top one hands its id out again.
    inventory = RestartInventory();
    auto top = inventory->GetOwnedFossils(false, false, 1, "");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(Fossil(*inventory, 1, "Tail")->UniqueCollectableId(), 43);
    inventory->RemoveCollectableFromInventory(top.back());
    EXPECT_EQ(Fossil(*inventory, 1, "Tail")->UniqueCollectableId(), 4);
}

TEST_F(InventoryTest, ReAddingAnOwnedFindKeepsTheCachedObjectAndReplacesItsRow)
{
    auto inventory = StartInventory();
    auto fossil = Fossil(*inventory, 3, "Skull", FossilRarity::POOR, State::WAITING);
    inventory->AddCollectableToInventory(fossil);

    // The lab's usual way: change the shared record, add it again.
    fossil->UpdateStatus(State::IN_ANALYSIS);
    fossil->SetBox(7);
    inventory->AddCollectableToInventory(fossil);
    // Another object with the same id: the cached one stays and takes its row.
    auto copy = FossilData::Create(fossil->dao(), fossil->UniqueCollectableId());
    copy->SetRarity(FossilRarity::SUPERB);
    copy->UpdateStatus(State::FINISHED_ANALYSIS);
    inventory->AddCollectableToInventory(copy);

    auto owned = inventory->GetOwnedFossils(false, false);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0], fossil);
    EXPECT_EQ(fossil->Rarity(), FossilRarity::SUPERB);
    auto rows = StoredRows<CollectedFossilsDao>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], fossil->dao());
    EXPECT_EQ(rows[0].BoxId, 7);
    EXPECT_EQ(rows[0].AnalysisState, State::FINISHED_ANALYSIS);

    // The request carries its own copy: a change after the add does not reach the table.
    fossil->SetRarity(FossilRarity::AVERAGE);
    EXPECT_EQ(StoredRows<CollectedFossilsDao>()[0].Rarity, FossilRarity::SUPERB);
}

TEST_F(InventoryTest, WithSavingOffTheGameChangesInMemoryAndTheCheckpointWritesEverythingInOneGo)
{
    auto inventory = StartInventory();
    auto kept = Fossil(*inventory, 1, "Skull", FossilRarity::AVERAGE);
    auto doomed = Item(*inventory, "TraceFossils", "Coprolite", State::REVEALED);
    inventory->AddCollectableToInventory(kept);
    inventory->AddCollectableToInventory(doomed);
    inventory->TryMarkDinoAsUnlocked(1);
    FlushDatabase();

    // A tutorial section: finds, a state change, an unlock and a removal, none of them written yet.
    SaveManager::onboardingAllowSave = false;
    auto fossil = Fossil(*inventory, 2, "Tail", FossilRarity::POOR, State::WAITING);
    auto amber = Amber(*inventory, 2);
    auto item = Item(*inventory, "AncientPlants", "FernFrond");
    inventory->AddCollectableToInventory(fossil);
    inventory->AddCollectableToInventory(amber);
    inventory->AddCollectableToInventory(item);
    fossil->UpdateStatus(State::REVEALED);
    inventory->AddCollectableToInventory(fossil);
    inventory->TryMarkDinoAsUnlocked(2);
    inventory->RemoveCollectableFromInventory(doomed);

    EXPECT_EQ(inventory->GetOwnedFossils(false, true).size(), 2u);
    EXPECT_TRUE(inventory->HasDinoUnlocked(2));
    EXPECT_EQ(inventory->GetOwnedCollectionItems(false, false).size(), 1u);
    EXPECT_EQ(inventory->Save()->HeldWriteCount(), 6u);
    EXPECT_EQ(StoredRows<CollectedFossilsDao>().size(), 1u);
    EXPECT_EQ(StoredRows<CollectedCollectionItemsDao>().size(), 1u); // the removal waits too
    EXPECT_TRUE(StoredRows<CollectedAmbersDao>().empty());

    // A checkpoint with saving still off writes nothing.
    inventory->SaveAllInventoryToDatabase();
    EXPECT_EQ(StoredRows<CollectedFossilsDao>().size(), 1u);

    // The section's checkpoint: saving allowed for that moment.
    SaveManager::onboardingAllowSave = true;
    inventory->SaveAllInventoryToDatabase();
    SaveManager::onboardingAllowSave = false;
    EXPECT_EQ(inventory->Save()->HeldWriteCount(), 0u);
    auto fossils = StoredRows<CollectedFossilsDao>();
    ASSERT_EQ(fossils.size(), 2u);
    EXPECT_EQ(fossils[1], fossil->dao());
    EXPECT_EQ(fossils[1].AnalysisState, State::REVEALED);
    // Ambers go with the rest, so a stored box never lacks its finds.
    EXPECT_EQ(StoredRows<CollectedAmbersDao>().size(), 1u);
    auto items = StoredRows<CollectedCollectionItemsDao>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ItemId, "FernFrond");
    EXPECT_EQ(StoredRows<UnlockedDinosaursDao>(), (std::vector<UnlockedDinosaursDao>{{1}, {2}}));

    // After a restart the flushed state is what the game finds.
    inventory = RestartInventory();
    EXPECT_EQ(inventory->GetOwnedFossils(false, true).size(), 2u);
    EXPECT_EQ(inventory->GetOwnedAmbers().size(), 1u);
    EXPECT_FALSE(inventory->HasAnyOwnedCollectionItem(false, false, "TraceFossils"));
}

TEST_F(InventoryTest, ARestartBeforeTheCheckpointFindsTheStateBeforeTheSection)
{
    auto inventory = StartInventory();
    auto box = Fossil(*inventory, 1, "Skull", FossilRarity::POOR, State::FINISHED_ANALYSIS, 5);
    auto amber = Amber(*inventory, 1, 5);
    inventory->AddCollectableToInventory(box);
    inventory->AddCollectableToInventory(amber);
    FlushDatabase();

    // The section reveals the box: the fossil becomes revealed, the amber is deleted with its box.
    SaveManager::onboardingAllowSave = false;
    box->UpdateStatus(State::REVEALED);
    inventory->AddCollectableToInventory(box);
    inventory->RemoveCollectableFromInventory(amber);
    inventory->TryMarkDinoAsUnlocked(1);
    inventory->AddCollectableToInventory(Fossil(*inventory, 1, "Tail"));

    // The game ends before the checkpoint: the box comes back whole, as it was.
    inventory = RestartInventory();
    SaveManager::onboardingAllowSave = true;
    auto fossils = inventory->GetOwnedFossils(false, false);
    ASSERT_EQ(fossils.size(), 1u);
    EXPECT_EQ(fossils[0]->AnalysisState(), State::FINISHED_ANALYSIS);
    EXPECT_EQ(inventory->GetOwnedAmbers(5).size(), 1u);
    EXPECT_FALSE(inventory->HasDinoUnlocked(1));
}

TEST_F(InventoryTest, HeldWritesGoFirstAndInOrderOnceSavingIsBack)
{
    auto inventory = StartInventory();
    SaveManager::onboardingAllowSave = false;
    auto fossil = Fossil(*inventory, 1, "Skull");
    inventory->AddCollectableToInventory(fossil);
    inventory->RemoveCollectableFromInventory(fossil);
    auto again = Fossil(*inventory, 1, "Skull", FossilRarity::SUPERB); // the same id, handed out again
    ASSERT_EQ(again->UniqueCollectableId(), fossil->UniqueCollectableId());
    inventory->AddCollectableToInventory(again);
    SaveManager::onboardingAllowSave = true;

    // The next write, made with saving allowed, comes after the three held ones.
    inventory->AddCollectableToInventory(Amber(*inventory, 1));
    auto rows = StoredRows<CollectedFossilsDao>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Rarity, FossilRarity::SUPERB);
    EXPECT_EQ(StoredRows<CollectedAmbersDao>().size(), 1u);
}

TEST_F(InventoryTest, RemovingAFindDeletesItsRowAndUnknownOnesAreIgnored)
{
    auto inventory = StartInventory();
    auto fossil = Fossil(*inventory, 1, "Skull");
    inventory->AddCollectableToInventory(fossil);
    inventory->RemoveCollectableFromInventory(nullptr);
    inventory->RemoveCollectableFromInventory(Fossil(*inventory, 1, "Tail")); // never added
    EXPECT_EQ(StoredRows<CollectedFossilsDao>().size(), 1u);
    inventory->RemoveCollectableFromInventory(fossil);
    EXPECT_TRUE(inventory->GetOwnedFossils(false, false).empty());
    EXPECT_TRUE(StoredRows<CollectedFossilsDao>().empty());
}

TEST_F(InventoryTest, FiltersOfTheQueries)
{
    auto inventory = StartInventory();
    auto add = [&](auto record)
    {
        inventory->AddCollectableToInventory(record);
        return record;
    };
    add(Fossil(*inventory, 1, "Skull", FossilRarity::POOR, State::REVEALED, 1));
    add(Fossil(*inventory, 1, "Tail", FossilRarity::POOR, State::WAITING, 2));
    add(Fossil(*inventory, 2, "Skull", FossilRarity::SUPERB, State::IN_ANALYSIS, 2));
    auto nameless = Fossil(*inventory, 2, "x", FossilRarity::POOR, State::REVEALED, 3);
    nameless->SetFossil(std::nullopt);
    add(nameless);
    add(Amber(*inventory, 1, 2));
    add(Amber(*inventory, 2, 4));
    add(Item(*inventory, "TraceFossils", "Footprint", State::REVEALED, 5));
    add(Item(*inventory, "TraceFossils", "Coprolite", State::WAITING, 6));
    add(Item(*inventory, "AncientPlants", "FernFrond", State::REVEALED, 6));

    struct Case
    {
        bool inLab, revealed;
        int32_t dino;
        std::optional<std::string_view> bone;
        int32_t box;
        size_t count;
    };
    const Case cases[] = {
        {false, false, -1, "", -1, 4},
        {false, true, -1, "", -1, 2},
        {true, false, -1, "", -1, 2},
        {true, true, -1, "", -1, 0},
        {false, false, 1, "", -1, 2},
        {false, false, -1, "Skull", -1, 2},
        {false, false, 2, "Skull", -1, 1},
        {false, false, -1, "skull", -1, 0},
        {false, false, -1, std::nullopt, -1, 1},
        {false, false, 1, std::nullopt, -1, 0},
        {false, false, -1, "", 2, 2},
        {true, false, 2, "", 2, 1},
        {false, false, 9, "", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inventory->GetOwnedFossils(c.inLab, c.revealed, c.dino, c.bone, c.box).size(), c.count)
            << c.inLab << c.revealed << " dino " << c.dino << " bone " << (c.bone ? std::string(*c.bone) : "null")
            << " box " << c.box;

    EXPECT_EQ(inventory->GetOwnedFossilsCount(true, false, 2), 1);
    EXPECT_EQ(inventory->GetOwnedFossilsCount(false, true), 2);
    EXPECT_TRUE(inventory->DinoHasFossil(1, "Skull"));
    EXPECT_FALSE(inventory->DinoHasFossil(1, "Tail")); // still in the lab
    EXPECT_EQ(inventory->GetOwnedAmbers().size(), 2u);
    EXPECT_EQ(inventory->GetOwnedAmbers(4).size(), 1u);

    EXPECT_EQ(inventory->GetOwnedCollectionItems(false, false, "TraceFossils").size(), 2u);
    EXPECT_EQ(inventory->GetOwnedCollectionItems(false, true, "", "").size(), 2u);
    EXPECT_EQ(inventory->GetOwnedCollectionItems(true, false, "", "", 6).size(), 1u);
    EXPECT_TRUE(inventory->HasAnyOwnedCollectionItem(true, false, "TraceFossils", "Coprolite"));
    EXPECT_TRUE(inventory->IsCollectionUnlocked("AncientPlants"));
    EXPECT_FALSE(inventory->IsCollectionUnlocked("FossilHunters"));
    EXPECT_TRUE(inventory->IsCollectionItemRevealed("TraceFossils", "Footprint"));
    EXPECT_FALSE(inventory->IsCollectionItemRevealed("TraceFossils", "Coprolite"));

    // Every find in the lab, ambers included; all of them, without ambers.
    EXPECT_EQ(inventory->GetAllOwnedCollectables(true, false).size(), 2u + 2u + 1u);
    auto all = inventory->GetAllOwnedCollectables(false, false);
    EXPECT_EQ(all.size(), 4u + 3u);
    for (const auto& record : all)
        EXPECT_NE(record->Kind(), CollectableKind::Amber);
}

TEST_F(InventoryTest, ViewedItemsAreStoredAndTheAllViewedQuestionFollowsThem)
{
    auto inventory = StartInventory();
    EXPECT_TRUE(inventory->AreAllRevealedCollectionItemsViewed());
    inventory->AddCollectableToInventory(Item(*inventory, "TraceFossils", "Coprolite", State::WAITING));
    auto item = Item(*inventory, "TraceFossils", "Footprint", State::REVEALED);
    inventory->AddCollectableToInventory(item);
    EXPECT_FALSE(inventory->AreAllRevealedCollectionItemsViewed());
    inventory->MarkCollectionItemAsViewed(*item);
    EXPECT_TRUE(inventory->AreAllRevealedCollectionItemsViewed());
    inventory = RestartInventory();
    EXPECT_TRUE(inventory->AreAllRevealedCollectionItemsViewed());
}

TEST_F(InventoryTest, EventsOfFossilsAndCollectionItems)
{
    auto inventory = StartInventory();
    std::vector<std::string> seen;
    [[maybe_unused]] auto a = inventory->OnCollectionItemAdded.Subscribe([&](const std::string& c, const std::string& i)
                                                                         { seen.push_back("added " + c + "/" + i); });
    [[maybe_unused]] auto b = inventory->OnNewCollectionItemRevealed.Subscribe(
        [&](const std::string& c, const std::string& i) { seen.push_back("new " + c + "/" + i); });
    [[maybe_unused]] auto c = inventory->OnDinoFossilUncovered.Subscribe(
        [&](int32_t id) { seen.push_back("uncovered " + std::to_string(id)); });
    [[maybe_unused]] auto d =
        inventory->OnNewDinoRevealed.Subscribe([&](int32_t id) { seen.push_back("new dino " + std::to_string(id)); });

    // An item waiting in the lab is new while no revealed one of its ids exists.
    auto first = Item(*inventory, "TraceFossils", "Footprint", State::WAITING);
    inventory->AddCollectableToInventory(first);
    first->UpdateStatus(State::REVEALED);
    inventory->AddCollectableToInventory(first);
    inventory->AddCollectableToInventory(Item(*inventory, "TraceFossils", "Footprint", State::WAITING));
    EXPECT_EQ(seen, (std::vector<std::string>{"added TraceFossils/Footprint", "new TraceFossils/Footprint",
                                              "added TraceFossils/Footprint", "added TraceFossils/Footprint"}));

    // Three revealed fossils of a dinosaur not unlocked yet each say so; after the box, none does.
    seen.clear();
    inventory->AddCollectableToInventory(Fossil(*inventory, 4, "Skull", FossilRarity::POOR, State::WAITING));
    for (const char* bone : {"Skull", "Tail", "Neck"})
        inventory->AddCollectableToInventory(Fossil(*inventory, 4, bone));
    inventory->AddCollectableToInventory(Amber(*inventory, 4));
    inventory->TryMarkDinoAsUnlocked(4);
    inventory->AddCollectableToInventory(Fossil(*inventory, 4, "Jaw"));
    EXPECT_EQ(seen, (std::vector<std::string>{"uncovered 4", "new dino 4", "uncovered 4", "new dino 4", "uncovered 4",
                                              "new dino 4", "uncovered 4"}));
}

TEST_F(InventoryTest, ClearSaveEmptiesTheTablesAndDropsHeldWrites)
{
    auto inventory = StartInventory();
    inventory->AddCollectableToInventory(Fossil(*inventory, 1, "Skull"));
    inventory->TryMarkDinoAsUnlocked(1);
    SaveManager::onboardingAllowSave = false;
    inventory->AddCollectableToInventory(Amber(*inventory, 1));
    inventory->ClearSave();
    SaveManager::onboardingAllowSave = true;
    inventory->Save()->SaveAllUnlockedDinoIds();
    // The caches stay (the game is being reset around them); the tables are empty but for what came later.
    EXPECT_EQ(inventory->GetOwnedFossils(false, false).size(), 1u);
    EXPECT_TRUE(StoredRows<CollectedFossilsDao>().empty());
    EXPECT_TRUE(StoredRows<CollectedAmbersDao>().empty());
    EXPECT_EQ(StoredRows<UnlockedDinosaursDao>().size(), 1u);
}

} // namespace
