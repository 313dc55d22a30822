#include "MuseumTestSupport.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/drawing/Text.h"
#include "museum/grid/DecorationPointsObjectIndicator.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "museum/grid/MuseumGridTile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{
using namespace museumtest;

using Cells = std::set<std::pair<int, int>>;

class MuseumObjectTest : public MuseumTest
{
protected:
    // Scans the whole 10 by 6 grid, so a comparison also catches a cell left occupied by mistake.
    // The set makes the result independent of the scan order.
    Cells OccupiedCells() const
    {
        Cells cells;
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 6; ++z)
                if (Occupied(x, z))
                    cells.insert({x, z});
        return cells;
    }
    MuseumGridObject* Object(const std::string& uniqueId) const { return grid->FindObject(uniqueId); }
    // A camera straight above the floor, for drags.
    void LookDown()
    {
        // Cells sit on whole numbers, 0 to 9 and 0 to 5, so 4.5 and 2.5 put the eye above the
        // middle of the grid.
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        eye->transform().localPosition = {4.5f, 20, 2.5f};
        eye->transform().localRotation = engine::Quaternion::Euler(90, 0, 0);
        camera = eye->AddComponent<engine::Camera>();
        grid->cam = camera;
        Step();
    }
    // Projects the target cell onto the screen and feeds that point through the start, drag and
    // finish calls. LookDown must have run, since camera is null before it. The object stays
    // selected afterwards; placing it is a separate step.
    void DragTo(MuseumGridObject& object, int x, int z)
    {
        const engine::Vector3 screen = camera->WorldToScreenPoint(grid->GetPositionByCoordinates(x, z));
        object.OnStartDrag();
        object.OnDragTo({screen.x, screen.y});
        object.OnFinishDrag();
    }
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : analytics->events)
            names.push_back(event.name);
        return names;
    }
    engine::Camera* camera = nullptr;
};

// A Velociraptor covers two cells: its pivot and the one ahead in its turn.
struct RotationCase
{
    // Degrees as they stand in the save: possibly negative, above 360 or between two quarter
    // turns.
    int32_t saved;
    // The angle after the load, one of 0, 90, 180 and 270.
    int32_t normalised;
    Cells cells;
};

class SavedRotationTest : public MuseumObjectTest, public testing::WithParamInterface<RotationCase>
{
};

TEST_P(SavedRotationTest, ASavedObjectLoadsInItsQuarterTurn)
{
    const RotationCase& c = GetParam();
    Save({Entry("500", "Velociraptor", 2, 2, c.saved)});
    LoadSaved();
    MuseumGridObject* object = Object("500");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRotation(), c.normalised);
    EXPECT_EQ(OccupiedCells(), c.cells);
    EXPECT_EQ(object->roomId, "ROOM_1");
}

// The pivot 2, 2 stays put in every case while the second cell goes round it: 2, 3 at 0, then 3,
// 2, then 2, 1, then 1, 2. Angles outside a full turn wrap, so 450 less 360 gives 90, and 100
// becomes the quarter turn 90.
INSTANTIATE_TEST_SUITE_P(Turns, SavedRotationTest,
                         testing::Values(RotationCase{0, 0, {{2, 2}, {2, 3}}}, RotationCase{90, 90, {{2, 2}, {3, 2}}},
                                         RotationCase{180, 180, {{2, 2}, {2, 1}}},
                                         RotationCase{270, 270, {{2, 2}, {1, 2}}},
                                         // Earlier versions stored turns to the left as negative angles.
                                         RotationCase{-90, 270, {{2, 2}, {1, 2}}},
                                         RotationCase{-180, 180, {{2, 2}, {2, 1}}},
                                         RotationCase{-270, 90, {{2, 2}, {3, 2}}},
                                         RotationCase{450, 90, {{2, 2}, {3, 2}}},
                                         RotationCase{100, 90, {{2, 2}, {3, 2}}}));

TEST_F(MuseumObjectTest, SavedObjectsOffTheGridOrOverlappingGoToTheStashAndUnknownOnesStaySaved)
{
    // Object 1 covers rows 0 and 1 of column 0, so object 2, with its pivot on row 1, collides and
    // the earlier entry keeps the floor. Object 3 asks for row 6, one past the last.
    Save({Entry("1", "Velociraptor", 0, 0), Entry("2", "Velociraptor", 0, 1), Entry("3", "Fern_Planter", 4, 6),
          Entry("4", "Nessie", 3, 3), Entry("5", "Fern_Planter", 3, 0)});
    // Has to exist before the load, because the errors are logged while the entries are being
    // added.
    engine::ScopedLogCapture log;
    LoadSaved();
    EXPECT_NE(Object("1"), nullptr);
    EXPECT_NE(Object("5"), nullptr);
    EXPECT_EQ(grid->gridObjectsList.size(), 2u);
    EXPECT_EQ(OccupiedCells(), (Cells{{0, 0}, {0, 1}, {3, 0}}));
    EXPECT_EQ(log.Count("Grid AddObject overlaps", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Count("Grid AddObject is out of bounds", engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Nessie", engine::LogLevel::Error));

    // Never lost: both files say where each object is.
    EXPECT_EQ(UniqueIds(GridFile()), (std::vector<std::string>{"1", "4", "5"}));
    // The stash keeps object ids only, so the unique ids 2 and 3 are gone. Entry 4 stays in the
    // grid's file although nothing stands on the floor for it.
    EXPECT_EQ(StashFile().museumInventoryIdList, (std::vector<std::string>{"Velociraptor", "Fern_Planter"}));
    // Raised because one of the two stashed objects is a dinosaur.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 1);
}

TEST_F(MuseumObjectTest, SelectDragRotateAtTheEdgeAndPlaceWriteTheMoveAtTheEndOfTheList)
{
    Save({Entry("100", "Velociraptor", 1, 1), Entry("200", "Fern_Planter", 3, 4)});
    LoadSaved();
    LookDown();
    grid->SetCustomizationMode(true);
    MuseumGridObject* raptor = Object("100");
    ASSERT_NE(raptor, nullptr);
    std::vector<std::string> placed;
    auto subscription = grid->OnObjectPlaced.Subscribe([&](const std::string& id) { placed.push_back(id); });

    raptor->OnTouchObject();
    ASSERT_TRUE(raptor->isSelected);
    EXPECT_TRUE(grid->hasObjectSelected);
    EXPECT_EQ(OccupiedCells(), (Cells{{3, 4}})) << "a selected object holds no cells";

    // Column 7 lies in the second room, so the drag is refused and the raptor keeps its loaded
    // cell.
    DragTo(*raptor, 7, 1);
    EXPECT_EQ(raptor->currentCoordinates, (Vector3Int{1, 0, 1})) << "the next room's tiles are not the raptor's";
    // Column 0 is the edge: the turn to 270, whose second cell lies at x - 1, has no room here
    // without a shift.
    DragTo(*raptor, 0, 2);
    EXPECT_EQ(raptor->currentCoordinates, (Vector3Int{0, 0, 2}));
    EXPECT_EQ(raptor->gameObject().transform().position().x, 0);

    grid->RotateObject(); // 90: (0,2) (1,2)
    grid->RotateObject(); // 180: (0,2) (0,1)
    EXPECT_EQ(raptor->currentCoordinates, (Vector3Int{0, 0, 2}));
    grid->RotateObject(); // 270 would stick out to column -1: the pivot moves right by one
    EXPECT_EQ(raptor->GetRotation(), 270);
    EXPECT_EQ(raptor->currentCoordinates, (Vector3Int{1, 0, 2}));

    EXPECT_TRUE(grid->PlaceSelectedObject());
    EXPECT_FALSE(raptor->isSelected);
    // This event carries the object id, whereas OnObjectRemoved carries the unique id.
    EXPECT_EQ(placed, (std::vector<std::string>{"Velociraptor"}));
    EXPECT_EQ(OccupiedCells(), (Cells{{0, 2}, {1, 2}, {3, 4}}));
    const auto file = GridFile();
    // The placed object's entry goes behind 200 instead of keeping its first position, so the
    // order in the file changes with every move of an object that is not last.
    ASSERT_EQ(UniqueIds(file), (std::vector<std::string>{"200", "100"}));
    const auto& moved = file.museumObjectsList->back();
    EXPECT_EQ(moved.x, 1);
    EXPECT_EQ(moved.z, 2);
    EXPECT_EQ(moved.rotation, 270);
    EXPECT_EQ(moved.roomId, "ROOM_1");
    EXPECT_FALSE(moved.isDecoration);

    // Moved again: still one entry for it, at the end.
    raptor->OnTouchObject();
    DragTo(*raptor, 2, 2);
    raptor->OnTouchObject(); // a tap on the selected object places it
    EXPECT_EQ(UniqueIds(GridFile()), (std::vector<std::string>{"200", "100"}));
    EXPECT_EQ(placed.size(), 2u);
}

TEST_F(MuseumObjectTest, ATapWhereTheObjectDoesNotFitLeavesItSelected)
{
    Save({Entry("100", "Velociraptor", 1, 1), Entry("200", "Fern_Planter", 1, 4)});
    LoadSaved();
    LookDown();
    grid->SetCustomizationMode(true);
    MuseumGridObject* raptor = Object("100");
    std::vector<std::string> placed;
    auto subscription = grid->OnObjectPlaced.Subscribe([&](const std::string& id) { placed.push_back(id); });
    raptor->OnTouchObject();
    DragTo(*raptor, 1, 3); // (1,3) (1,4): the fern's cell
    EXPECT_TRUE(grid->Cell(1, 4)->tileController->occupiedObject->activeSelf()) << "the blocked mark shows";
    raptor->OnTouchObject();
    EXPECT_TRUE(raptor->isSelected);
    EXPECT_TRUE(placed.empty());
    // The file has no entries although two objects stand on the floor: neither the load nor the
    // refused tap wrote any.
    EXPECT_EQ(UniqueIds(GridFile()), (std::vector<std::string>{}));
    EXPECT_EQ(analytics->Named("museum_dino_placed").size(), 0u);

    // Nothing new comes while it is selected.
    Await(grid->AddNewObjectToGrid("Fern_Planter", MuseumObjectSource::DECOR_SHOP, false));
    // The call above was awaited to its end, so the unchanged count is a refusal and not an
    // addition still on its way.
    EXPECT_EQ(grid->gridObjectsList.size(), 2u);
}

TEST_F(MuseumObjectTest, StashingADinosaurWritesTheStashThenTheGridAndRecalculatesTheIncome)
{
    Save({Entry("100", "Velociraptor", 1, 1), Entry("200", "Fern_Planter", 3, 4)});
    LoadSaved();
    grid->SetCustomizationMode(true);
    // With -1 as the default, reading 0 proves that the load wrote the key and that it is not
    // merely absent.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey, -1), 0);
    std::vector<std::string> removed;
    auto subscription = grid->OnObjectRemoved.Subscribe([&](const std::string& id) { removed.push_back(id); });
    MuseumGridObject* raptor = Object("100");
    raptor->OnTouchObject();
    ASSERT_TRUE(grid->CanStashSelectedObject());

    // The grid's file cannot be written: the stash's, written first, still holds the raptor.
    SaveManager::Flush();
    // A directory under the file's name makes the write to it fail, while the stash's own file
    // stays writable.
    std::filesystem::create_directories(SaveManager::PathOf(MuseumGridSaveData::FileName));
    grid->StashObject();
    // With the stash written first, a failure between the two writes can leave the raptor in both
    // files but never in neither.
    EXPECT_EQ(StashFile().museumInventoryIdList, (std::vector<std::string>{"Velociraptor"}));
    std::filesystem::remove_all(SaveManager::PathOf(MuseumGridSaveData::FileName));
    // The record in memory already lacks the raptor, so saving again once the path is clear brings
    // the file up to date.
    SaveManager::museumGridSaveData.Save();
    EXPECT_EQ(UniqueIds(GridFile()), (std::vector<std::string>{"200"}));

    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 1);
    EXPECT_EQ(income->recalculations, 1);
    EXPECT_EQ(removed, (std::vector<std::string>{"100"}));
    EXPECT_FALSE(grid->hasObjectSelected);
    EXPECT_EQ(grid->gridObjectsList.size(), 1u);
    EXPECT_EQ(OccupiedCells(), (Cells{{3, 4}}));
    EXPECT_EQ(model->GetFossilCount(), 0);
}

TEST_F(MuseumObjectTest, HeldPlacedAndStashedAreSentInOrderPerKind)
{
    Save({Entry("100", "Velociraptor", 1, 1), Entry("200", "Fern_Planter", 3, 4)});
    LoadSaved();
    grid->SetCustomizationMode(true);
    MuseumGridObject* raptor = Object("100");
    MuseumGridObject* fern = Object("200");
    raptor->OnTouchObject();
    // The second touch places the raptor where it stands. That ends the selection, so the fern can
    // be taken next.
    raptor->OnTouchObject();
    fern->OnTouchObject();
    grid->StashObject();
    raptor->OnTouchObject();
    grid->StashObject();
    // The kind picks the event's prefix and its parameter: dino with dino_name for a dinosaur,
    // item with decoration_name for a decoration.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"museum_dino_held", "museum_dino_placed", "museum_item_held",
                                                      "museum_item_stashed", "museum_dino_held",
                                                      "museum_dino_stashed"}));
    EXPECT_EQ(analytics->events[0].Values(), (std::map<std::string, std::string>{{"dino_name", "Velociraptor"}}));
    EXPECT_EQ(analytics->events[3].Values(),
              (std::map<std::string, std::string>{{"decoration_name", "Fern_Planter"}}));
    EXPECT_EQ(income->recalculations, 1) << "a decoration leaves the income as it is";
}

// Decorations being built, as the decoration catalogue will tell.
class BuildingDecorations final : public IDecorationItemModel
{
public:
    // Everything but the Velociraptor counts as a decoration, so it has to be the only dinosaur in
    // tests that register this model.
    bool IsDecoration(const std::string& objectId) const override { return objectId != "Velociraptor"; }
    // An id that is not in the set counts as built, even one this model has never been told about.
    bool IsInaugurated(const std::string& uniqueId) const override { return !building.contains(uniqueId); }
    void SetInaugurated(const std::string& uniqueId, const std::string&) override { inaugurated.push_back(uniqueId); }
    void RemoveDecorationData(const std::string& uniqueId) override { removed.push_back(uniqueId); }
    void SetUpConstruction(MuseumGridObject& object) override { constructions.push_back(object.uniqueId); }
    // Unique ids still under construction; a test fills it before loading.
    std::set<std::string> building;
    // Logs of the calls received, in order, for the tests to compare.
    std::vector<std::string> inaugurated, removed, constructions;
};

TEST_F(MuseumObjectTest, ADecorationUnderConstructionOrNeverPutDownCannotBeStashed)
{
    auto decorations = std::make_shared<BuildingDecorations>();
    decorations->building = {"200"};
    GameServices::RegisterService<IDecorationItemModel>(decorations);
    Save({Entry("200", "Fern_Planter", 3, 4), Entry("300", "Lamp_Brass", 0, 0)});
    LoadSaved();
    // The load sets up construction for every decoration, including 300, which is already built.
    EXPECT_EQ(decorations->constructions, (std::vector<std::string>{"200", "300"}));
    grid->SetCustomizationMode(true);
    Object("200")->OnTouchObject();
    EXPECT_FALSE(grid->CanStashSelectedObject());
    // StashObject makes the same check itself: called without asking first, it must leave the
    // selection, the stash and the events alone.
    grid->StashObject();
    EXPECT_TRUE(grid->hasObjectSelected);
    // No list at all, as opposed to an empty one, shows that the stash was not written.
    EXPECT_EQ(StashFile().museumInventoryIdList, std::nullopt);
    EXPECT_TRUE(analytics->Named("museum_item_stashed").empty());
    EXPECT_TRUE(grid->PlaceSelectedObject());

    // One just bought has never been put down.
    Await(grid->AddNewObjectToGrid("Bench_Oak", MuseumObjectSource::DECOR_SHOP, false));
    ASSERT_TRUE(grid->hasObjectSelected);
    EXPECT_FALSE(grid->CanStashSelectedObject());
    grid->RemoveObjectFromGrid(); // cancelled: nothing was written
    EXPECT_EQ(grid->gridObjectsList.size(), 2u);

    // A built one goes, and its building data with it.
    Object("300")->OnTouchObject();
    grid->StashObject();
    // The building data is dropped by unique id, while the stash below records the object id.
    EXPECT_EQ(decorations->removed, (std::vector<std::string>{"300"}));
    EXPECT_EQ(StashFile().museumInventoryIdList, (std::vector<std::string>{"Lamp_Brass"}));
}

TEST_F(MuseumObjectTest, ThePointsBadgeShowsADinosaursStarsAndABuiltDecorationHidesIt)
{
    using Badge = DecorationPointsObjectIndicator;
    const std::pair<DecorationPointCategory, engine::Color> colours[] = {
        {DecorationPointCategory::STAR, {0.81f, 0.54f, 0.01f, 1}},   {DecorationPointCategory::NATURE, {0, 0.60f, 0.21f, 1}},
        {DecorationPointCategory::FURNITURE, {0, 0.55f, 0.96f, 1}}, {DecorationPointCategory::EXPOSITION, {1, 0.28f, 0.26f, 1}},
        {DecorationPointCategory::NONE, {0, 0, 0, 1}}};
    for (const auto& [category, colour] : colours)
        EXPECT_EQ(Badge::ColorOf(category), colour) << static_cast<int>(category);

    auto decorations = std::make_shared<BuildingDecorations>();
    decorations->building = {"200"};
    GameServices::RegisterService<IDecorationItemModel>(decorations);
    Save({Entry("100", "Velociraptor", 1, 1), Entry("200", "Fern_Planter", 3, 4), Entry("300", "Lamp_Brass", 0, 0)});
    LoadSaved();
    MuseumGridObject* raptor = Object("100");
    ASSERT_NE(raptor, nullptr);
    Badge* badge = raptor->decorationPointsIndicator;
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->IsShown()) << "hidden until asked";

    raptor->ShowDecorationPointsBalloon(DecorationPointCategory::STAR);
    ASSERT_TRUE(badge->IsShown());
    EXPECT_EQ(badge->amountText->text(), "0") << "no bone revealed: no star";
    EXPECT_EQ(badge->amountText->color(), Badge::StarColor);
    // A dinosaur's badge only shows stars, so another category hides it instead of leaving the old
    // number up.
    raptor->ShowDecorationPointsBalloon(DecorationPointCategory::NATURE);
    EXPECT_FALSE(badge->IsShown());

    // A decoration under construction keeps its badge as it was; a built one hides it.
    for (const char* id : {"200", "300"})
        Object(id)->decorationPointsIndicator->Show(DecorationPointCategory::NATURE, 4);
    // Both badges start out shown with 4, so any difference afterwards comes from this call: 200
    // is in the building set and is left alone, 300 is not and hides.
    for (const char* id : {"200", "300"})
        Object(id)->ShowDecorationPointsBalloon(DecorationPointCategory::NATURE);
    EXPECT_TRUE(Object("200")->decorationPointsIndicator->IsShown());
    EXPECT_EQ(Object("200")->decorationPointsIndicator->amountText->text(), "4");
    EXPECT_FALSE(Object("300")->decorationPointsIndicator->IsShown());
}

TEST_F(MuseumObjectTest, ANewObjectWhereAnotherStandsComesInOnTheNearestCellsWhereItFits)
{
    LoadSaved();
    grid->SetCustomizationMode(true);
    Await(grid->AddNewObjectToGrid("Velociraptor", MuseumObjectSource::INVENTORY, false));
    MuseumGridObject* first = grid->selectedObject;
    const Vector3Int centre = first->currentCoordinates;
    ASSERT_TRUE(grid->PlaceSelectedObject());

    // The bench would come in under the skeleton, out of reach: it comes in beside it, and goes down there.
    Await(grid->AddNewObjectToGrid("Bench_Oak", MuseumObjectSource::DECOR_SHOP, false));
    ASSERT_TRUE(grid->hasObjectSelected);
    MuseumGridObject* bench = grid->selectedObject;
    EXPECT_NE(bench->currentCoordinates, centre);
    // Takes the larger of the two axis distances, so an offset of 3, 2 counts as 3 and a diagonal
    // neighbour as 1.
    EXPECT_LE(std::max(std::abs(bench->currentCoordinates.x - centre.x), std::abs(bench->currentCoordinates.z - centre.z)),
              3)
        << "next to where it was asked for";
    // The bench is selected and holds no cells itself, so the check is about the other objects
    // alone.
    EXPECT_TRUE(grid->IsPositionFree(bench->currentCoordinates, bench->GetCoordinates()));
    EXPECT_TRUE(grid->PlaceSelectedObject());
    EXPECT_EQ(GridFile().museumObjectsList->size(), 2u);
}

TEST_F(MuseumObjectTest, PlacingFromTheStashTakesOneCopyAndTheAlertFollowsTheLastDinosaur)
{
    // Two equal ids stand for two copies; the stash has no other mark to tell them apart.
    SaveManager::museumInventorySaveData.museumInventoryIdList = std::vector<std::string>{"Velociraptor", "Velociraptor"};
    SaveManager::museumInventorySaveData.isInitialized = true;
    LoadSaved();
    grid->SetCustomizationMode(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 1);

    Await(grid->AddNewObjectToGrid("Velociraptor", MuseumObjectSource::INVENTORY, false));
    ASSERT_TRUE(grid->hasObjectSelected);
    // A room of 5 by 6 from 0, 0 has its centre at 5 / 2 = 2 and 6 / 2 = 3 in whole numbers.
    EXPECT_EQ(grid->selectedObject->currentCoordinates, (Vector3Int{2, 0, 3})) << "the room's centre, with no camera";
    grid->RemoveObjectFromGrid(); // dropped without placing: the stash keeps it
    EXPECT_EQ(inventory->GetAllItemsIdList().size(), 2u);

    Await(grid->AddNewObjectToGrid("Velociraptor", MuseumObjectSource::INVENTORY, false));
    MuseumGridObject* first = grid->selectedObject;
    EXPECT_TRUE(grid->PlaceSelectedObject());
    // Once placed, the object counts as one of the floor's and no longer as one coming from the
    // stash.
    EXPECT_EQ(first->source, MuseumObjectSource::GRID);
    EXPECT_EQ(StashFile().museumInventoryIdList, (std::vector<std::string>{"Velociraptor"}));
    EXPECT_EQ(GridFile().museumObjectsList->size(), 1u);
    EXPECT_EQ(income->recalculations, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 1);

    Await(grid->AddNewObjectToGrid("Velociraptor", MuseumObjectSource::INVENTORY, false));
    // Set by hand to a spot known to be free: it covers 4, 0 and 4, 1, while the first raptor
    // stands on 2, 3 and 2, 4.
    grid->selectedObject->currentCoordinates = {4, 0, 0};
    EXPECT_TRUE(grid->PlaceSelectedObject());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 0);
    EXPECT_EQ(model->GetObjectsWithIdInMuseumCount("Velociraptor"), 2);
}

class Limits final : public IMuseumRoomLimits
{
public:
    int totalDecorationLimit() const override { return 5; }
    int totalDinoLimit() const override { return 3; }
};

TEST_F(MuseumObjectTest, TheLimitsCountTheSavedObjectsOfEachKind)
{
    LoadSaved();
    // The argument tells whether the object is a decoration. With no limits service registered,
    // both kinds are accepted.
    EXPECT_TRUE(model->HasAvailableLimitToAddObject(false));
    EXPECT_TRUE(model->HasAvailableLimitToAddObject(true));
    GameServices::RegisterService<IMuseumRoomLimits>(std::make_shared<Limits>());
    model->AddObjectFromInventory("Velociraptor", "1", {0, 0, 0}, 0, "ROOM_1");
    model->AddObjectFromCollectionReward("Oviraptor", "2", {1, 0, 0}, 0, "ROOM_1");
    model->AddObjectFromDecorationShop("Fern_Planter", "3", {2, 0, 0}, 0, "ROOM_1");
    // Three objects are saved but only two are dinosaurs, one below the limit of 3. The fourth
    // object uses that limit up, and the decorations stand at 1 of 5.
    EXPECT_TRUE(model->HasAvailableLimitToAddObject(false));
    model->AddObjectFromInventory("Protoceratops", "4", {3, 0, 0}, 0, "ROOM_1");
    EXPECT_FALSE(model->HasAvailableLimitToAddObject(false));
    EXPECT_TRUE(model->HasAvailableLimitToAddObject(true));
    EXPECT_EQ(model->GetFossilCount(), 3);
    EXPECT_EQ(model->GetCurrentDecorationCount(), 1);

    model->ExpandRoom("ROOM_1", "ROOM_1_LARGE");
    EXPECT_EQ(model->GetObjectRoom("3"), "ROOM_1_LARGE");
    // Empties the grid's list into the stash in the order of the entries, whatever their kind; the
    // two getters below then split the stash by kind.
    model->MoveAllObjectsToInventory();
    EXPECT_EQ(GridFile().museumObjectsList->size(), 0u);
    EXPECT_EQ(StashFile().museumInventoryIdList,
              (std::vector<std::string>{"Velociraptor", "Oviraptor", "Fern_Planter", "Protoceratops"}));
    EXPECT_EQ(inventory->GetFossilItemsIdList(),
              (std::vector<std::string>{"Velociraptor", "Oviraptor", "Protoceratops"}));
    EXPECT_EQ(inventory->GetDecorationItemsIdList(), (std::vector<std::string>{"Fern_Planter"}));
}

TEST_F(MuseumObjectTest, APedestalCarriesItsDinosaursSkeletonAndADecorationItsShapes)
{
    // The Stegosaurus takes columns 0 and 1 and the fountain columns 3 and 4, the last of the
    // room, so neither is sent to the stash at load.
    Save({Entry("100", "Stegosaurus", 0, 0), Entry("200", "Fountain_Stone", 3, 0)});
    LoadSaved();
    MuseumGridObject* stego = Object("100");
    ASSERT_NE(stego, nullptr);
    ASSERT_NE(stego->gridObjectConfig, nullptr);
    ASSERT_NE(stego->gridObjectConfig->dinoSlot, nullptr);
    engine::GameObject* skeleton = stego->gridObjectConfig->dinoSlot->Skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->name(), "StegosaurusSkeleton");
    EXPECT_EQ(stego->GetCoordinates().size(), 8u) << "2 x 4 cells";
    MuseumGridObject* fountain = Object("200");
    ASSERT_NE(fountain->gridObjectConfig->DecorationGameObject(), nullptr);
    EXPECT_TRUE(fountain->IsDecoration());
    EXPECT_EQ(fountain->GetCoordinates().size(), 4u);
}

} // namespace
