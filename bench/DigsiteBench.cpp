// Generating one dig site from a seed: the grid alone, and the grid with its objects as the dig scene builds them
// (every block with its cover and prop template set, every find in its host). The shipped content and balance,
// amber unlocked with a revealed dinosaur and a collection item due, so every step of the generation runs.
#include "balance/GameBalanceManager.h"
#include "digsite/DemoVisit.h"
#include "digsite/DigContent.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "digsite/generation/DigContentTemplates.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/DigsiteGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace Cretavale;
using namespace Cretavale::Digsite;

namespace
{
class Amber final : public IDigsiteAmberSource
{
public:
    bool GetHasUnlockedAmberFeature() const override { return true; }
    std::optional<DigsiteAmberPlacement> GetDigsiteAmberConfig(int32_t) const override
    {
        return DigsiteAmberPlacement{2, 1.0f, {0, 1}, 2};
    }
    bool TryLuckProtectAmberAppearance(float) override { return true; }
    void RecordAmberNotPlaced() override {}
    std::vector<std::string> GetRevealedDinoNamesInDigsite(int32_t) const override { return {"Stegosaurus"}; }
};

class Items final : public IDigsiteCollectionSource
{
public:
    bool MaySpawnCollectableItem(int32_t) const override { return true; }
    bool TryLuckProtectCollectionItemAppearance(int32_t) override { return true; }
    bool TryGetEligibleItemForDigsite(int32_t, std::string&, std::string&) override { return false; }
};

Expedition::ExpeditionData Visit(int32_t digsite)
{
    engine::Random random(42);
    return *MakeVisitFromBalance(digsite, random);
}

void BM_GenerateDigsiteFromSeed(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    GameBalanceManager::useOfflineRemoteConfigValues = true;
    const auto digsite = static_cast<int32_t>(state.range(0));
    DigsiteGenerationSettings settings;
    settings.visit = Visit(digsite);
    settings.content = DigContent::Shipped();
    settings.propStats = settings.content->WithSurfaceWeights(GameBalanceManager::GetDigsite(digsite)->propStats);
    Amber amber;
    Items items;
    uint64_t seed = 1;
    for (auto _ : state)
    {
        engine::Random random(seed++);
        DigsiteGenerationServices services{&random, &amber, &items, nullptr};
        DigsiteGenerator generator(settings, services);
        generator.GenerateDigsite();
        benchmark::DoNotOptimize(generator.Grid().data());
    }
}
BENCHMARK(BM_GenerateDigsiteFromSeed)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_GenerateAndBuildDigsiteScene(benchmark::State& state)
{
    engine::Log::SetConsoleEnabled(false);
    GameBalanceManager::useOfflineRemoteConfigValues = true;
    engine::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "cretavale-bench-digsite";
    options.crashLog = false;
    engine::Engine engine(options);
    ServiceLocator::ServiceContainer services;
    ServiceLocator::GameServices::RegisterService<IDigsiteAmberSource>(std::make_shared<Amber>());
    ServiceLocator::GameServices::RegisterService<IDigsiteCollectionSource>(std::make_shared<Items>());
    const auto visit = Visit(static_cast<int32_t>(state.range(0)));
    RegisterDigContentTemplates(DigContent::Shipped());
    uint64_t seed = 1;
    for (auto _ : state)
    {
        engine::GameObject* object = engine::GameObject::Create("Digsite");
        auto* controller = object->AddComponent<DigsiteController>();
        controller->seed = seed++;
        controller->SetExpeditionData(visit);
        if (!controller->Setup())
            state.SkipWithError("the dig site could not be set up");
        state.PauseTiming();
        engine::GameObject::Destroy(object);
        engine.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateAndBuildDigsiteScene)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
