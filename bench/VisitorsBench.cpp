// The museum's visitors: one frame of 50 visitors walking their tours through the largest room (the hall, 20 x 12
// cells, with twelve dinosaurs), and one path request across it. The frame is main-thread work: the crowd's
// update (paths, avoidance) and every visitor's step.
#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "museum/visitors/Visitors.h"

#include <memory>

namespace
{

using Cretavale::Museum::VisitorRoom;
using Cretavale::Museum::VisitorsManager;

constexpr float HallWidth = 20, HallDepth = 12;

// Builds two rows of six footprints, each 1 x 1 on the floor and 1.5 high. The centres run from x
// 2.5 to 17.5 at z 4 and z 8, so the waypoints and spawn points set in Hall all fall outside them.
std::vector<engine::nav::NavObstacle> HallPedestals()
{
    std::vector<engine::nav::NavObstacle> pedestals;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
        {
            const float x = 2.5f + 3.0f * static_cast<float>(column), z = 4.0f + 4.0f * static_cast<float>(row);
            pedestals.push_back({{x - 0.5f, 0, z - 0.5f}, {x + 0.5f, 1.5f, z + 0.5f}});
        }
    return pedestals;
}

// Members initialise in declaration order, so the engine exists before the constructor body
// creates game objects, and it is destroyed after the other members.
struct Hall
{
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineOptions{});
    VisitorsManager* manager = nullptr;
    std::vector<engine::GameObject*> pedestals;

    explicit Hall(int visitors)
    {
        manager = engine::GameObject::Create("Visitors")->AddComponent<VisitorsManager>();
        manager->random = std::make_shared<engine::Random>(11);
        manager->playerLevel = [] { return 50; };
        manager->visitorConfiguration.maxVisitors = visitors;
        manager->visitorConfiguration.maxVisitorsPerLevel = 0;
        for (const auto& footprint : HallPedestals())
        {
            engine::GameObject* pedestal = engine::GameObject::Create("Pedestal");
            pedestal->transform().localPosition = (footprint.min + footprint.max) * 0.5f;
            pedestals.push_back(pedestal);
        }
        // The callback captures this and reads pedestals when it is called, so the list is filled
        // first and a Hall must stay at one address while its manager lives.
        manager->roomSource = [this]
        {
            VisitorRoom room;
            room.maxX = HallWidth, room.maxZ = HallDepth;
            // One list serves both members: visitors come in and leave by the same two points.
            room.spawnPoints = room.exits = {{4, 0, 1.2f}, {16, 0, 1.2f}};
            room.waypoints = {{10, 0, 6}, {2, 0, 10.5f}, {18, 0, 10.5f}, {10, 0, 10.5f}};
            const auto footprints = HallPedestals();
            // Index i pairs an object with its footprint. This holds because both lists come from
            // HallPedestals in the same order.
            for (size_t i = 0; i < pedestals.size(); ++i)
                room.exhibits.push_back({pedestals[i], footprints[i], true, {{0, 1.2f, 0}}, 1.0f});
            return room;
        };
        manager->StartVisitors(true);
        // A null first entry means nobody was added. Breaking there keeps the loop from spinning
        // forever, at the price of a crowd smaller than asked for.
        while (static_cast<int>(manager->Visitors().size()) < visitors)
            if (manager->AddVisitor(1)[0] == nullptr)
                break;
        // Spread them over their tours before measuring.
        for (int i = 0; i < 600; ++i)
            manager->Tick(1.0f / 60);
    }
};

void BM_VisitorsFrame(benchmark::State& state)
{
    Hall hall(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The refill below is timed along with this step, so a frame in which visitors leave also
        // pays for their replacements.
        hall.manager->Tick(1.0f / 60);
        // Keep the crowd full: those who left are replaced, as the spawn loop does.
        while (static_cast<int>(hall.manager->Visitors().size()) < state.range(0))
            if (hall.manager->AddVisitor(1)[0] == nullptr)
                break;
    }
    // Reports the crowd actually present at the end, which shows when a refill stopped short.
    state.counters["visitors"] = static_cast<double>(hall.manager->Visitors().size());
}
BENCHMARK(BM_VisitorsFrame)->Arg(50)->Unit(benchmark::kMicrosecond)->Apply(bench::IterationsFromEnvironment);

void BM_PathRequestAcrossTheHall(benchmark::State& state)
{
    engine::nav::NavMeshSurface surface;
    surface.AddFloor(0, 0, HallWidth, HallDepth);
    for (const auto& pedestal : HallPedestals())
        surface.AddObstacle(pedestal);
    surface.Build();
    std::vector<engine::Vector3> corners;
    for (auto _ : state)
    {
        // The straight line between these points enters the pedestal centred at (5.5, 4): at x =
        // 5.5 it is at z = 3.5, on that footprint's edge. The request therefore needs a detour.
        surface.FindPath({1, 0, 1}, {19, 0, 11}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
}
BENCHMARK(BM_PathRequestAcrossTheHall)->Unit(benchmark::kMicrosecond)->Apply(bench::IterationsFromEnvironment);

void BM_NavMeshRebuildOfTheHall(benchmark::State& state)
{
    engine::nav::NavMeshSurface surface;
    surface.AddFloor(0, 0, HallWidth, HallDepth);
    for (const auto& pedestal : HallPedestals())
        surface.AddObstacle(pedestal);
    // Floor and obstacles are added once, so each iteration builds from the same input.
    for (auto _ : state)
        benchmark::DoNotOptimize(surface.Build());
}
BENCHMARK(BM_NavMeshRebuildOfTheHall)->Unit(benchmark::kMillisecond)->Apply(bench::IterationsFromEnvironment);

} // namespace

// Stays outside the unnamed namespace because it defines main, which has to be a global function.
BENCHMARK_MAIN();
