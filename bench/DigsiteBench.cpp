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
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/EnergyManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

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
        {
            // A skipped run takes no more timing calls; the loop ends at its next check.
            state.SkipWithError("the dig site could not be set up");
            engine::GameObject::Destroy(object);
            break;
        }
        state.PauseTiming();
        engine::GameObject::Destroy(object);
        engine.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateAndBuildDigsiteScene)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
// One tap on a block, as the finger makes it: the pick through the event system and the 3D raycast, the shake
// started, then (its time skipped) the damage: the energy spent, the stage's mesh swapped or the block broken, the
// dust effect from the pool and the sound. Blocks over finds are left alone; a fresh visit comes when the plain
// ones run out.
// The engine, the services and a camera over the grid, made once for every run of the benchmark.
struct TapScene
{
    TapScene()
    {
        engine::Log::SetConsoleEnabled(false);
        GameBalanceManager::useOfflineRemoteConfigValues = true;
        engine::EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() / "cretavale-bench-digsite";
        options.crashLog = false;
        engine = std::make_unique<engine::Engine>(options);
        services = std::make_unique<ServiceLocator::ServiceContainer>();
        ServiceLocator::GameServices::RegisterService<IDigsiteAmberSource>(std::make_shared<Amber>());
        ServiceLocator::GameServices::RegisterService<IDigsiteCollectionSource>(std::make_shared<Items>());
        RegisterDigContentTemplates(DigContent::Shipped());
        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().localPosition = {1.7f, 6.5f, -4.5f};
        eye->transform().localRotation = engine::Quaternion::Euler(50, 0, 0);
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 50;
        eye->AddComponent<engine::PhysicsRaycaster>();
        Build();
    }
    void Build()
    {
        if (site)
        {
            spentOnEarlierSites += controller->energyManager->GetSpentEnergy();
            engine::GameObject::Destroy(site);
        }
        engine->Step(1.0 / 60.0);
        site = engine::GameObject::Create("Digsite");
        controller = site->AddComponent<DigsiteController>();
        controller->seed = seed++;
        controller->SetExpeditionData(Visit(0));
        controller->Setup();
        controller->energyManager->OverrideMaximumEnergy(1 << 30);
        engine->Step(1.0 / 60.0); // the blocks start
    }
    // A plain top block over no find.
    BlockSlot* Next() const
    {
        for (BlockSlot& slot : controller->Generator()->Grid())
            if (slot.hasBlock && slot.block && !slot.hasCollectable && slot.gridCoordenates.y == 2)
                return &slot;
        return nullptr;
    }

    // Energy spent on every site so far: a fresh visit's energy manager counts from 0.
    int64_t SpentEnergy() const { return spentOnEarlierSites + controller->energyManager->GetSpentEnergy(); }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ServiceLocator::ServiceContainer> services;
    engine::Camera* camera = nullptr;
    engine::GameObject* site = nullptr;
    DigsiteController* controller = nullptr;
    uint64_t seed = 1;
    int64_t spentOnEarlierSites = 0;
};

void BM_TapBlock(benchmark::State& state)
{
    static TapScene* scene = new TapScene(); // lives for the process: the benchmark runs this more than once
    const int64_t spentBefore = scene->SpentEnergy();
    int64_t taps = 0;
    for (auto _ : state)
    {
        BlockSlot* slot = scene->Next();
        if (!slot)
        {
            state.PauseTiming();
            scene->Build();
            slot = scene->Next();
            state.ResumeTiming();
        }
        DiggingBlock* block = slot->block;
        const engine::Vector3 at = scene->camera->WorldToScreenPoint(slot->position + engine::Vector3{0, 0.2f, 0});
        auto& events = engine::ui::EventSystem::Current();
        events.PointerDown(0, {at.x, at.y});
        events.PointerUp(0, {at.x, at.y});
        if (!block->IsShaking()) // the pick found another block first: the tap goes to this one
        {
            block->OnStartAction();
            block->OnBlockToched();
        }
        engine::Tweens::Kill(&block->gameObject().transform(), true); // the shake's time skipped
        ++taps;
        // A player's taps come a shake apart at the least; by then the last tap's dust has settled.
        state.PauseTiming();
        scene->engine->Step(0.6);
        state.ResumeTiming();
    }
    // Every tap lands on a plain block with energy to spare, so each one costs one (a tap the pick gave to a
    // neighbour costs that neighbour's as well).
    const int64_t spent = scene->SpentEnergy() - spentBefore;
    if (spent < taps)
        state.SkipWithError((std::to_string(taps) + " taps cost " + std::to_string(spent) + " energy").c_str());
    state.counters["taps"] = static_cast<double>(taps);
}
BENCHMARK(BM_TapBlock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
