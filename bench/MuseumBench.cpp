// A frame of the Museum with 100 objects placed: 20 dinosaurs on pedestals (Velociraptors, two cells each) and
// 80 decorations of one cell in the first room, the scene built as the game builds it (floor, camera, grid,
// edit controls). Idle: nothing moves. Dragging: edit mode on, one pedestal selected and dragged a cell in every
// frame (the pick through the floor tiles, the marks under it, the tween that carries it). Visitors join the
// frame when they come.
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "legacy-save/SaveManager.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/scene/MuseumScene.h"
#include "screens/SceneLoader.h"

#ifdef CRETAVALE_BENCH_WINDOW
#include "engine/window/GlSceneRenderer.h"
#include "engine/window/Window.h"
#include "support/XvfbDisplay.h"
#endif

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace Cretavale;
using namespace Cretavale::Museum;

namespace
{

template <class T> T Await(engine::Engine& engine, engine::Task<T> task)
{
    engine.RunUntil([&] { return task.IsCompleted(); }, 600);
    return task.Result();
}

struct MuseumRun
{
    engine::Engine engine;
    ServiceLocator::ServiceContainer services;
    MuseumGrid* grid = nullptr;

    explicit MuseumRun(engine::EngineOptions options) : engine(options)
    {
        GameBalanceManager::useOfflineRemoteConfigValues = true;
        GameBalanceManager::LoadAtStart();
        auto objects = Await(engine, MuseumObjectConfigCache::Create());
        ServiceLocator::GameServices::RegisterService<MuseumObjectConfigCache>(objects);
        auto dinos = Await(engine, Catalogue::DinosaurConfigCache::Create());
        ServiceLocator::GameServices::RegisterService<Catalogue::DinosaurConfigCache>(dinos);
        Catalogue::DinossaurFossilManager::Instance()->Initialize(nullptr, dinos);

        // 20 raptors along the first two rows of pairs, then 80 one-cell decorations.
        auto& record = SaveManager::museumGridSaveData;
        record.museumObjectsList.emplace();
        record.isInitialized = true;
        int id = 1;
        for (int x = 0; x < 10; ++x)
            for (int z : {0, 2})
                record.museumObjectsList->push_back({std::to_string(id++), "Velociraptor", "ROOM_1", 0, false, x, z});
        const char* decorations[] = {"Fern_Planter", "Lamp_Brass", "Info_Panel", "Globe_Pangaea"};
        for (int i = 0; i < 80; ++i)
            record.museumObjectsList->push_back(
                {std::to_string(id++), decorations[i % 4], "ROOM_1", 0, true, i % 12, 4 + i / 12});

        engine.Scenes().Register("Museum",
                                 [](engine::Scene& scene)
                                 {
                                     auto* canvas = engine::ui::UiBuilder::CreateCanvasIn(scene, "MuseumCanvas");
                                     BuildMuseumWorld(scene, canvas->gameObject());
                                 });
        engine.Scenes().LoadScene("Museum");
        engine.RunUntil([] { return MuseumGrid::Instance() != nullptr; }, 10);
        for (auto& task : SceneLoader::LoadTasks())
            Await(engine, task);
        for (int i = 0; i < 60; ++i)
            engine.Step(1.0 / 60.0);
        grid = MuseumGrid::Instance();
    }
};

engine::EngineOptions Options()
{
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() / "cretavale-bench-museum";
    options.crashLog = false;
    return options;
}

void BM_MuseumFrameWith100Objects(benchmark::State& state)
{
    MuseumRun run(Options());
    if (!run.grid || run.grid->gridObjectsList.size() != 100)
        state.SkipWithError("the museum did not load its 100 objects");
    for (auto _ : state)
        run.engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_MuseumFrameWith100Objects)->Unit(benchmark::kMicrosecond);

void BM_MuseumFrameDragging1Of100Objects(benchmark::State& state)
{
    MuseumRun run(Options());
    MuseumGrid* grid = run.grid;
    if (!grid || grid->gridObjectsList.size() != 100)
    {
        state.SkipWithError("the museum did not load its 100 objects");
        return;
    }
    grid->SetCustomizationMode(true);
    MuseumGridObject* raptor = grid->FindObject("1");
    raptor->OnTouchObject();
    engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 cells[] = {grid->GetPositionByCoordinates(10, 0), grid->GetPositionByCoordinates(11, 0)};
    int i = 0;
    for (auto _ : state)
    {
        const engine::Vector3 screen = camera->WorldToScreenPoint(cells[i++ % 2]);
        raptor->OnDragTo({screen.x, screen.y});
        run.engine.Step(1.0 / 60.0);
    }
    if (raptor->currentCoordinates.x < 10)
        state.SkipWithError("the drag did not move the pedestal");
}
BENCHMARK(BM_MuseumFrameDragging1Of100Objects)->Unit(benchmark::kMicrosecond);

#ifdef CRETAVALE_BENCH_WINDOW
// The idle frame drawn in the window under Xvfb (Mesa's software OpenGL), 540 x 960: "CPU" is the main thread's
// time, "Time" also counts waiting for the software renderer's threads.
void BM_MuseumFrameDrawnWith100Objects(benchmark::State& state)
{
    testing_support::XvfbDisplay::Shared();
    MuseumRun run(Options());
    engine::window::WindowOptions options;
    options.width = options.logicalWidth = 540;
    options.height = options.logicalHeight = 960;
    options.vsync = false;
    auto win = engine::window::Window::Open(run.engine, options);
    if (!win->UsesOpenGL())
    {
        state.SkipWithError("no OpenGL under Xvfb");
        return;
    }
    for (auto _ : state)
        run.engine.Step(1.0 / 60.0);
    const auto& stats = win->SceneRenderer()->LastStats();
    state.counters["instances"] = stats.instances;
    state.counters["draw_calls"] = stats.drawCalls;
}
BENCHMARK(BM_MuseumFrameDrawnWith100Objects)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
