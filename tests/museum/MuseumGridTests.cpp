/*
 * Checks the floor grid cell by cell: locks, bounds, occupancy, the push back of an object that
 * sticks out, the search for a free rectangle and the drawing of unique ids. A footprint is a list
 * of offsets added to a pivot cell, so the geometry tests are tables of pivot or size and expected
 * answer. They run on a grid from MakeGrid that has two rooms side by side; the first test builds
 * its own, because it needs cells that no room has opened yet.
 */
#include "MuseumTestSupport.h"
#include "museum/grid/MuseumGridTile.h"

#include <deque>

namespace
{
using namespace museumtest;

using Offsets = std::vector<Vector3Int>;

// Adds nothing to MuseumTest; it only gives these tests a suite name of their own.
class MuseumGridCellsTest : public MuseumTest
{
};

TEST_F(MuseumGridCellsTest, AFreshGridHasEveryCellLockedEmptyAndWithoutATile)
{
    // Built by hand instead of with MakeGrid, whose cells are already open and carry tiles.
    engine::GameObject* object = engine::GameObject::Create("MuseumGrid");
    object->AddComponent<MuseumInventoryManager>();
    object->AddComponent<MuseumGridModel>();
    grid = object->AddComponent<MuseumGrid>();
    grid->InitializeMuseumGrid({4, 3}, nullptr);
    grid->SetCurrentRoom("ROOM_1", {2, 0, 1}, {4, 3}, {0, 0});
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 3; ++z)
        {
            const MuseumGridCellData* cell = grid->Cell(x, z);
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(cell->isUnlocked);
            EXPECT_TRUE(cell->empty);
            EXPECT_EQ(cell->tileInstance, nullptr);
            EXPECT_FALSE(cell->roomId.has_value());
            EXPECT_EQ(cell->position, (engine::Vector3{static_cast<float>(x), 0, static_cast<float>(z)}));
        }
    EXPECT_EQ(grid->cameraCenter, (Vector3Int{2, 0, 1}));
    // All twelve cells are empty here, yet even a 1 by 1 request fails: a locked cell is no free
    // space.
    EXPECT_FALSE(grid->HasFreeSpace({1, 1}));
}

TEST_F(MuseumGridCellsTest, FootprintsAreInBoundsAndFreeOnlyOnOpenCellsOfTheCurrentRoom)
{
    MakeGrid();
    // Pivot 1, 0 with the offset 0, 1 adds up to this cell, which is what the occupied case below
    // runs into.
    grid->SetPositionAsOcupied({1, 0, 1}, {{0, 0, 0}});
    struct Case
    {
        Vector3Int pivot;
        Offsets footprint;
        bool inBounds;
        bool free;
    };
    const Case cases[] = {
        {{0, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, true, true},
        {{4, 0, 0}, {{0, 0, 0}, {1, 0, 0}}, true, false},  // the second cell is the next room's
        {{9, 0, 0}, {{0, 0, 0}, {1, 0, 0}}, false, false}, // past the last column
        {{0, 0, 5}, {{0, 0, 0}, {0, 0, 1}}, false, false}, // past the last row
        {{0, 0, 0}, {{0, 0, 0}, {-1, 0, 0}}, false, false},
        {{1, 0, 0}, {{0, 0, 0}, {0, 0, 1}}, true, false},  // over the occupied cell
        {{3, 0, 4}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << ", " << c.pivot.z);
        const bool inBounds = grid->IsPositionInBounds(c.pivot, c.footprint);
        EXPECT_EQ(inBounds, c.inBounds);
        // Occupancy is asked only for footprints inside the grid, so the free value of the
        // out-of-bounds cases is not compared.
        if (inBounds)
        {
            EXPECT_EQ(grid->IsPositionFree(c.pivot, c.footprint), c.free);
        }
    }
    grid->FreePosition({1, 0, 1}, {{0, 0, 0}});
    EXPECT_TRUE(grid->IsPositionFree({1, 0, 0}, {{0, 0, 0}, {0, 0, 1}}));
}

TEST_F(MuseumGridCellsTest, AnObjectStickingOutIsPushedBackByExactlyItsOverhang)
{
    MakeGrid();
    struct Case
    {
        Vector3Int pivot;
        Offsets footprint;
        Vector3Int expected;
    };
    // Columns run from 0 to 9 and rows from 0 to 5. Pivot 9 with offsets up to 2 reaches column
    // 11, two too far, and comes back to 7; a footprint reaching column -1 moves up by one. The
    // shift is applied to the pivot, and the footprint keeps its shape.
    const Case cases[] = {
        {{8, 0, 2}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {7, 0, 2}},  // one past column 9
        {{9, 0, 2}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {7, 0, 2}},  // two past
        {{0, 0, 3}, {{0, 0, 0}, {-1, 0, 0}}, {1, 0, 3}},            // one before column 0
        {{4, 0, 5}, {{0, 0, 0}, {0, 0, 1}}, {4, 0, 4}},             // past the last row
        {{4, 0, 0}, {{0, 0, 0}, {0, 0, -1}}, {4, 0, 1}},
        {{4, 0, 2}, {{0, 0, 0}, {0, 0, 1}}, {4, 0, 2}},             // inside: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->FindPositionPivotInbounds(c.pivot, c.footprint), c.expected)
            << "pivot " << c.pivot.x << ", " << c.pivot.z;
}

TEST_F(MuseumGridCellsTest, FreeSpaceIsARectangleOfOpenEmptyCellsInsideTheCurrentRoom)
{
    MakeGrid();
    // Everything of the room taken but a 2 × 2 gap in its last two columns and two cells against its far row.
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 6; ++z)
        {
            // Leaves columns 3 and 4 open in rows 0, 1 and 5. Rows 2 to 4 are full, so nothing
            // three rows deep fits, and three columns would need one from the next room.
            const bool gap = (x >= 3 && z <= 1) || (x >= 3 && z == 5);
            if (!gap)
                grid->SetPositionAsOcupied({x, 0, z}, {{0, 0, 0}});
        }
    struct Case
    {
        Vector2Int size;
        bool free;
    };
    const Case cases[] = {{{1, 1}, true}, {{2, 2}, true}, {{2, 1}, true}, {{3, 1}, false}, {{1, 3}, false},
                          {{2, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(grid->HasFreeSpace(c.size), c.free) << c.size.x << " x " << c.size.y;
    // The next room's open cells do not count for the current one.
    for (Vector3Int cell : Offsets{{3, 0, 0}, {3, 0, 1}, {4, 0, 1}, {3, 0, 5}, {4, 0, 5}})
        grid->SetPositionAsOcupied(cell, {{0, 0, 0}});
    // Five of the six gap cells are taken now, which leaves this single one.
    EXPECT_TRUE(grid->HasFreeSpace({1, 1})) << "cell 4, 0";
    EXPECT_FALSE(grid->HasFreeSpace({2, 1})) << "cell 5, 0 beside it is open, but another room's";
}

TEST_F(MuseumGridCellsTest, OpeningARoomTwiceKeepsItsTilesAndOnlyRestampsTheirRoom)
{
    MakeGrid();
    engine::GameObject* tile = grid->Cell(2, 2)->tileInstance;
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->activeSelf()) << "new tiles are hidden until edit mode";
    grid->SetPositionAsOcupied({2, 0, 2}, {{0, 0, 0}});
    grid->SetOpenRoom({5, 6}, {0, 0}, "ROOM_1_LARGE");
    EXPECT_EQ(grid->Cell(2, 2)->tileInstance, tile);
    EXPECT_EQ(grid->Cell(2, 2)->tileController->roomId, "ROOM_1_LARGE");
    EXPECT_EQ(grid->Cell(2, 2)->roomId, "ROOM_1_LARGE");
    EXPECT_FALSE(grid->Cell(2, 2)->empty) << "opening never frees a cell";

    // Edit mode shows the tiles of the current room only.
    grid->UpdateGridForRoomChange("ROOM_2", {5, 6}, {5, 0});
    // Cell 2, 2 now carries ROOM_1_LARGE while the current room is ROOM_2, whose first column is
    // 5, so only the second tile may appear.
    grid->SetCustomizationMode(true);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_TRUE(grid->Cell(7, 2)->tileInstance->activeSelf());
    grid->SetCustomizationMode(false);
    EXPECT_FALSE(grid->Cell(7, 2)->tileInstance->activeSelf());
}

TEST_F(MuseumGridCellsTest, UniqueIdsNeverRepeatAnIdOfTheSavedList)
{
    Save({Entry("42", "Velociraptor", 0, 0), Entry("7", "Fern_Planter", 3, 3)});
    MakeGrid();
    // Both saved ids are drawn first and 42 once more, so three draws are refused and the fourth
    // is returned. The queue must hold every draw the call makes, because front on an empty deque
    // is undefined.
    std::deque<int32_t> draws = {42, 7, 42, 13};
    grid->uniqueIdDraw = [&]
    {
        const int32_t next = draws.front();
        draws.pop_front();
        return next;
    };
    EXPECT_EQ(grid->GenerateUniqueId(), "13");
    EXPECT_TRUE(draws.empty());

    // Drawn from the whole range otherwise: one to six digits.
    grid->uniqueIdDraw = nullptr;
    for (int i = 0; i < 200; ++i)
    {
        const std::string id = grid->GenerateUniqueId();
        ASSERT_FALSE(id.empty());
        ASSERT_LE(id.size(), 6u);
        ASSERT_NE(id, "42");
        ASSERT_NE(id, "7");
    }
}

} // namespace
