// The inventory's and the catalogue's questions over an inventory of 5,000 finds: each of the 16 shipped
// dinosaurs with every bone revealed once and the rest of its finds waiting in lab boxes.
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/inventory/InventoryService.h"
#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"
#include "engine/core/FileSystem.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

using namespace Cretavale;
using namespace Cretavale::Inventory;

namespace
{
constexpr int Finds = 5000;

// The main thread's executor first and the run's services next, so both outlive what uses them.
struct World
{
    World();

    engine::Executor executor;
    ServiceLocator::ServiceContainer services;
    std::shared_ptr<QuillGames::Database::SQLDatabase> database;
    std::shared_ptr<InventoryService> inventory;
    std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> dinosaurs;
};

World::World()
{
    World& made = *this;
    GameBalanceManager::useOfflineRemoteConfigValues = true;
    auto path = std::filesystem::temp_directory_path() / "cretavale-bench-collection.db";
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    made.database =
        std::make_shared<QuillGames::Database::SQLDatabase>("Bench", path.string(), engine::CancellationToken());
    made.inventory = std::make_shared<InventoryService>(std::make_shared<InventorySave>(made.database));
    ServiceLocator::GameServices::RegisterService<InventoryService>(made.inventory);
    const auto folder = std::filesystem::path(CRETAVALE_ASSETS_DIR) / "Configs" / "Dinosaurs";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        made.dinosaurs.push_back(std::make_shared<Catalogue::DinossaurConfig>(
            nlohmann::json::parse(*engine::FileSystem::ReadFile(entry.path())).get<Catalogue::DinossaurConfig>()));
    std::sort(made.dinosaurs.begin(), made.dinosaurs.end(), [](auto& a, auto& b) { return a->id < b->id; });
    for (int i = 0; i < Finds; ++i)
    {
        const auto& dino = *made.dinosaurs[static_cast<size_t>(i) % made.dinosaurs.size()];
        const int round = i / static_cast<int>(made.dinosaurs.size());
        const auto& bone = dino.fossilConfigs[static_cast<size_t>(round) % dino.fossilConfigs.size()];
        CollectedFossilsDao row;
        row.Dinosaur = dino.dinossaurName;
        row.DinosaurId = dino.id;
        row.Fossil = bone.name;
        row.Rarity = static_cast<FossilRarity>(round % 3);
        row.BoxId = i / 3;
        row.AnalysisState = round < static_cast<int>(dino.fossilConfigs.size()) ? CollectableAnalysisState::REVEALED
                                                                                : CollectableAnalysisState::WAITING;
        made.inventory->AddCollectableToInventory(FossilData::Create(std::move(row), -1, made.inventory.get()));
    }
    // The writes of the set-up are done before anything is measured.
    auto done = made.database->Execute("SELECT 1");
    while (!done.IsCompleted())
        if (executor.Drain() == 0)
            std::this_thread::yield();
}

World& TheWorld()
{
    static World world;
    return world;
}

// One dinosaur's revealed fossils: what the skeleton views and the reveal ask most.
void BM_GetOwnedFossilsOfOneDinosaur(benchmark::State& state)
{
    auto& world = TheWorld();
    int32_t dino = 0;
    for (auto _ : state)
    {
        auto fossils = world.inventory->GetOwnedFossils(false, true, dino % 16 + 1);
        benchmark::DoNotOptimize(fossils.data());
        ++dino;
    }
}
BENCHMARK(BM_GetOwnedFossilsOfOneDinosaur);

// Every revealed fossil of any dinosaur: the whole inventory scanned.
void BM_GetOwnedFossilsOfAllDinosaurs(benchmark::State& state)
{
    auto& world = TheWorld();
    for (auto _ : state)
    {
        auto fossils = world.inventory->GetOwnedFossils(false, true);
        benchmark::DoNotOptimize(fossils.data());
    }
}
BENCHMARK(BM_GetOwnedFossilsOfAllDinosaurs);

void BM_GetDinoIncome(benchmark::State& state)
{
    auto& world = TheWorld();
    size_t dino = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world.dinosaurs[dino % world.dinosaurs.size()]->GetDinoIncome(0));
        ++dino;
    }
}
BENCHMARK(BM_GetDinoIncome);

} // namespace

BENCHMARK_MAIN();
