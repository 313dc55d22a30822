/*
 * Runs the museum's visitors in a bare engine, with a hand-built room in place of the real scene.
 * The manager asks for its room through a callback that rebuilds it from the pedestals as they
 * stand, so a test changes the room by adding, moving or hiding one, and calls RefreshSlots if
 * visitors are already walking. Time passes only when Run ticks the manager, which also notes how
 * long each visitor has stayed in its state. The navigation mesh has a test of its own that needs
 * no manager.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "museum/visitors/Visitors.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::Museum::Visitor;
using Cretavale::Museum::VisitorRoom;
using Cretavale::Museum::VisitorsManager;
using Cretavale::Museum::VisitorState;
using engine::Vector3;

// A 12 x 12 room with two doors by the back wall, five points of interest and `pedestals` dinosaurs in a row.
class VisitorsTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("Visitors");
        manager = root->AddComponent<VisitorsManager>();
        // A fixed seed gives the same tours and spawn times on each run. Another seed may shift
        // what the tests see, such as which stops a visitor draws.
        manager->random = std::make_shared<engine::Random>(7);
        // Read through a callback, so a test can set the level after SetUp and still have it count
        // towards the cap.
        manager->playerLevel = [this] { return level; };
        manager->visitorConfiguration.spawnRate = {0.5f, 1.0f};
        manager->visitorConfiguration.lookSkeletonDuration = {3, 5};
        manager->roomSource = [this] { return Room(); };
        AddPedestals(3);
    }

    void AddPedestals(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Name and place follow from how many pedestals exist, so a later call carries on the
            // grid. The first three stand at x 2.5, 6 and 9.5 with z 6; a fourth starts the next
            // row at x 2.5, z 9.
            engine::GameObject* pedestal = engine::GameObject::Create("Pedestal" + std::to_string(pedestals.size()));
            pedestal->transform().localPosition = {2.5f + 3.5f * static_cast<float>(pedestals.size() % 3), 0,
                                                   6.0f + 3.0f * static_cast<float>(pedestals.size() / 3)};
            pedestals.push_back(pedestal);
        }
    }

    VisitorRoom Room() const
    {
        VisitorRoom room;
        room.minX = 0, room.minZ = 0, room.maxX = 12, room.maxZ = 12;
        room.spawnPoints = {{4.5f, 0, 1.2f}, {7.5f, 0, 1.2f}};
        // The same two doors serve both ways, which lets a test block a way in and a way out with
        // one pedestal.
        room.exits = room.spawnPoints;
        room.waypoints = {{6, 0, 6}, {3, 0, 3}, {9, 0, 3}, {3, 0, 10}, {9, 0, 10}};
        for (engine::GameObject* pedestal : pedestals)
        {
            // Hiding a pedestal is enough to take it out of the room the next time the manager
            // asks. The null and destroyed checks come first, so activeSelf is not asked of an
            // object that is gone.
            if (!pedestal || pedestal->IsDestroyed() || !pedestal->activeSelf())
                continue;
            const Vector3 at = pedestal->transform().localPosition;
            VisitorRoom::Exhibit exhibit;
            exhibit.object = pedestal;
            exhibit.isPedestal = true;
            // One metre square and 1.5 m high around the pedestal: the one at (2.5, 6) covers x 2
            // to 3 and z 5.5 to 6.5.
            exhibit.footprint = {{at.x - 0.5f, 0, at.z - 0.5f}, {at.x + 0.5f, 1.5f, at.z + 0.5f}};
            exhibit.fossilCentres = {{0, 1.2f, 0}};
            room.exhibits.push_back(exhibit);
        }
        return room;
    }

    void Run(int frames, float dt = 1.0f / 30)
    {
        for (int i = 0; i < frames; ++i)
        {
            manager->Tick(dt);
            // Counts the ticks since the last change of state, not the longest stay. Visitors that
            // have left keep their entries in both maps, so read the counts only for those still
            // in the manager's list.
            for (Visitor* visitor : manager->Visitors())
                if (visitor->State() == lastState[visitor])
                    ++sameStateFrames[visitor];
                else
                    lastState[visitor] = visitor->State(), sameStateFrames[visitor] = 0;
        }
    }

    int level = 1;
    VisitorsManager* manager = nullptr;
    std::vector<engine::GameObject*> pedestals;
    std::map<Visitor*, VisitorState> lastState;
    std::map<Visitor*, int> sameStateFrames;
};

TEST_F(VisitorsTest, TheNavigationMeshLeavesPedestalsOutAndJoinsTheDoorsToEveryPointOfInterest)
{
    engine::nav::NavMeshSurface surface;
    surface.AddFloor(0, 0, 12, 12);
    surface.AddObstacle({{5.5f, 0, 5.5f}, {6.5f, 1.5f, 6.5f}});
    ASSERT_TRUE(surface.Build());
    Vector3 onMesh;
    // The sample lies at the middle of the obstacle, 0.5 m from its edges. A search radius of 0.1
    // m cannot reach the floor around it, so the answer is false.
    EXPECT_FALSE(surface.SamplePosition({6, 0, 6}, 0.1f, onMesh)) << "the pedestal's cells are not walkable";
    EXPECT_TRUE(surface.SamplePosition({3, 0, 3}, 0.1f, onMesh));
    std::vector<Vector3> corners;
    bool complete = false;
    ASSERT_TRUE(surface.FindPath({6, 0, 1.2f}, {6, 0, 10}, corners, &complete));
    EXPECT_TRUE(complete);
    // A straight path would have two corners, its start and its end. A third means at least one
    // turn on the way.
    EXPECT_GE(corners.size(), 3u) << "the straight line crosses the pedestal: the path goes round it";

    const uint64_t before = surface.Version();
    // Sources stay with the surface between builds, so the obstacle is cleared first and the floor
    // has to be added again.
    surface.ClearSources();
    surface.AddFloor(0, 0, 12, 12);
    ASSERT_TRUE(surface.Build());
    EXPECT_NE(surface.Version(), before);
    EXPECT_TRUE(surface.SamplePosition({6, 0, 6}, 0.1f, onMesh)) << "moved away: walkable again";
}

TEST_F(VisitorsTest, SpawnsUpToTheCapOfTheLevelAndStartsNewRoomsEmpty)
{
    level = 2; // cap 4 + 1 x 2 = 6
    manager->StartVisitors(true);
    EXPECT_TRUE(manager->Visitors().empty()) << "a new room starts without visitors";
    size_t most = 0;
    for (int second = 0; second < 60; ++second)
    {
        Run(30);
        // Sampled after each second because visitors also leave, so the count at the end of the
        // minute could be below the peak.
        most = std::max(most, manager->Visitors().size());
    }
    EXPECT_EQ(manager->GetTotalMaxVisitors(), 6);
    EXPECT_EQ(most, 6u);

    manager->StopVisitors();
    EXPECT_TRUE(manager->Visitors().empty());
    manager->StartVisitors(false);
    const size_t initial = manager->Visitors().size();
    // Half to three quarters of the cap are placed near the tour's stops; one whose place is off the floor is not
    // made.
    EXPECT_GT(initial, 0u) << "a room shown again starts with visitors already inside";
    // With a cap of 6, half to three quarters is 3 to 4.5, hence fewer than 5. The lower bound is
    // only "more than none" because places off the floor are skipped.
    EXPECT_LT(initial, 5u);
}

TEST_F(VisitorsTest, ToursVisitThePedestalsAndEveryVisitorLeavesThroughAnExit)
{
    // The cap is 3 + 0 x level = 3, so the three visitors added below fill the room and are the
    // first ever to tour it.
    manager->visitorConfiguration.maxVisitors = 3;
    manager->visitorConfiguration.maxVisitorsPerLevel = 0;
    manager->StartVisitors(true);
    const std::vector<Visitor*> added = manager->AddVisitor(3);
    ASSERT_EQ(added.size(), 3u);
    for (Visitor* visitor : added)
    {
        ASSERT_NE(visitor, nullptr);
        EXPECT_FALSE(visitor->Tour().empty());
    }
    int pedestalStops = 0;
    for (const auto& spot : added[0]->Tour())
        pedestalStops += spot.isPedestal ? 1 : 0;
    EXPECT_GT(pedestalStops, 0) << "nine stops in ten are dinosaurs";

    // Ninety seconds of ticks. Visitors may leave during it, so the pointers in the added list are
    // not used after this line.
    Run(30 * 90);
    EXPECT_GE(manager->Left(), 3) << "every first visitor walked the tour and went out";
    EXPECT_EQ(manager->GivenUp(), 0) << "nothing blocked them";
}

TEST_F(VisitorsTest, APedestalRemovedMidTourSendsItsLookersOnAndNoVisitorIsStuckAfterTenThousandFrames)
{
    manager->StartVisitors(false);
    Run(300);
    // Take away the pedestal most visitors are at or heading to, as the stash would.
    engine::GameObject* removed = pedestals[0];
    removed->SetActive(false);
    manager->RefreshSlots();
    // Two ticks are all the visitors get to turn away from the hidden pedestal.
    Run(2);
    for (Visitor* visitor : manager->Visitors())
        if (visitor->State() == VisitorState::LOOKING_SKELETON)
        {
            const auto& spot = visitor->Tour()[static_cast<size_t>(visitor->SpotIndex())];
            EXPECT_NE(spot.transform.Get(), removed) << "nobody keeps looking at a dinosaur that is gone";
        }

    // A pedestal appears in a doorway: paths re-plan around it.
    AddPedestals(1);
    // Moved from its place in the grid to just in front of the first door, where it covers x 4 to
    // 5 and z 2 to 3. The manager learns of it from the refresh that follows.
    pedestals.back()->transform().localPosition = {4.5f, 0, 2.5f};
    manager->RefreshSlots();

    // About 333 s of play. The limit below, 30 x 60 = 1800 ticks, is one minute in the same state.
    Run(10000);
    for (Visitor* visitor : manager->Visitors())
        EXPECT_LT(sameStateFrames[visitor], 30 * 60)
            << "a visitor stood in state " << static_cast<int>(visitor->State()) << " for over a minute";
    EXPECT_GT(manager->Left() + manager->GivenUp(), 0);
    EXPECT_LE(static_cast<int>(manager->Visitors().size()), manager->GetTotalMaxVisitors());
}

TEST_F(VisitorsTest, EdgeCasesOfTheManager)
{
    // Called before StartVisitors. The result still has as many entries as were asked for, so
    // callers must check each one for null.
    EXPECT_EQ(manager->AddVisitor(2), std::vector<Visitor*>(2, nullptr)) << "inactive: empty entries, nobody spawns";

    // A room without dinosaurs: every stop is a waypoint.
    for (engine::GameObject* pedestal : pedestals)
        pedestal->SetActive(false);
    manager->StartVisitors(true);
    for (const auto& spot : manager->GenerateVisitingSpots())
        EXPECT_FALSE(spot.isPedestal);

    // A spawn point off the floor: the visitor is not made and counts for nothing.
    manager->StopVisitors();
    manager->roomSource = [this]
    {
        VisitorRoom room = Room();
        // Far outside the 12 x 12 floor. Only the way in is changed: the exits were copied from
        // the doors inside Room and stay where they were.
        room.spawnPoints = {{40, 0, 40}};
        return room;
    };
    manager->StartVisitors(true);
    EXPECT_EQ(manager->AddVisitor(1), std::vector<Visitor*>(1, nullptr));
    EXPECT_EQ(manager->Spawned(), 0);
}

TEST_F(VisitorsTest, ShortLooksScheduleNoLookAnimation)
{
    // Equal bounds fix each look at exactly 6 s. The 2 s at the start and 4 s at the end use all
    // of it, leaving 0 s for an animation.
    manager->visitorConfiguration.lookSkeletonDuration = {6, 6};
    manager->StartVisitors(true);
    Visitor* visitor = manager->AddVisitor(1)[0];
    ASSERT_NE(visitor, nullptr);
    bool sawLooking = false;
    for (int i = 0; i < 30 * 60 && !sawLooking; ++i)
    {
        // One tick at a time, so the loop stops on the first tick the visitor is seen looking and
        // the check below falls at the start of that look.
        Run(1);
        if (visitor->State() == VisitorState::LOOKING_SKELETON)
            sawLooking = true;
    }
    ASSERT_TRUE(sawLooking);
    EXPECT_FALSE(visitor->LookAnimationScheduled()) << "6 s leaves no room for a look animation (2 s in, 4 s out)";
}

} // namespace
