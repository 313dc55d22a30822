// The 3D layer: picking among many colliders, and a frame that draws 2,000 instanced blocks and picks one.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/core/Screen.h"

#ifdef CRETAVALE_BENCH_WINDOW
#include "engine/window/GlSceneRenderer.h"
#include "engine/window/Window.h"
#include "support/XvfbDisplay.h"
#endif

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

EngineOptions Options()
{
    auto folder = std::filesystem::temp_directory_path() / "cretavale-bench-render";
    std::filesystem::create_directories(folder);
    EngineOptions options;
    options.dataDir = folder;
    options.crashLog = false;
    return options;
}

// 2,000 unit blocks of side 0.5 on a 20 x 10 x 10 grid under one parent (as a dig site's blocks hang under
// its origin), each with its own colour, a light, and a camera that sees them all.
struct BlockField
{
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    std::vector<GameObject*> blocks;
    std::vector<Vector2> targets; // screen points of front blocks

    BlockField()
    {
        Log::SetConsoleEnabled(false);
        engine = std::make_unique<Engine>(Options());
        ui::Screen::SetSize(1080, 1920);
        GameObject* origin = GameObject::Create("Origin");
        auto material = Material::Create("Block", Color::White());
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z)
                {
                    GameObject* block = CreatePrimitive(PrimitiveType::Cube, "Block", origin, material);
                    block->transform().localPosition = {static_cast<float>(x) * 0.6f - 5.7f,
                                                        static_cast<float>(y) * 0.6f - 2.7f,
                                                        static_cast<float>(z) * 0.6f};
                    block->transform().localScale = {0.5f, 0.5f, 0.5f};
                    block->GetComponent<MeshRenderer>()->material().color = {0.4f + 0.03f * static_cast<float>(x), 0.5f,
                                                                             0.3f + 0.05f * static_cast<float>(y), 1};
                    blocks.push_back(block);
                }
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().localPosition = {0, 0, -14};
        camera = eye->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>()->gameObject().transform().localRotation =
            Quaternion::Euler(40, 20, 0);
        for (GameObject* block : blocks)
            if (block->transform().localPosition.z == 0)
            {
                Vector3 s = camera->WorldToScreenPoint(block->transform().position());
                targets.push_back({s.x, s.y});
            }
        engine->Step(1.0 / 60);
    }
};

void BM_PickAmong2000Colliders(benchmark::State& state)
{
    BlockField field;
    size_t i = 0, hits = 0;
    for (auto _ : state)
    {
        const Vector2 point = field.targets[i++ % field.targets.size()];
        auto hit = Physics::Raycast(field.camera->ScreenPointToRay(point), 10000);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickAmong2000Colliders);

// What a frame's first query pays: every collider's shape checked against its transform (and redone for
// the one that moved).
void BM_SyncTransformsOf2000Colliders(benchmark::State& state)
{
    BlockField field;
    size_t i = 0;
    for (auto _ : state)
    {
        const float step = (i % 2 == 0) ? 0.01f : -0.01f;
        field.blocks[i++ % field.blocks.size()]->transform().localPosition.y += step;
        Physics::SyncTransforms();
    }
}
BENCHMARK(BM_SyncTransformsOf2000Colliders);

#ifdef CRETAVALE_BENCH_WINDOW
// One engine frame in the window under Xvfb (Mesa's software OpenGL): a pick at a block, then the frame with
// its render phase drawing the 2,000 blocks (one instanced draw) and the swap. "CPU" is the main thread's
// time; "Time" also counts waiting for the software renderer's threads to finish the picture.
void BM_FrameDrawing2000InstancedBlocksAndPicking(benchmark::State& state)
{
    testing_support::XvfbDisplay::Shared();
    BlockField field;
    window::WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(0)) * 16 / 9;
    options.vsync = false;
    auto win = window::Window::Open(*field.engine, options);
    if (!win->UsesOpenGL())
    {
        state.SkipWithError("no OpenGL under Xvfb");
        return;
    }
    size_t i = 0;
    for (auto _ : state)
    {
        auto hit = Physics::Raycast(field.camera->ScreenPointToRay(field.targets[i++ % field.targets.size()]), 10000);
        benchmark::DoNotOptimize(hit);
        field.engine->Step(1.0 / 60);
    }
    const auto& stats = win->SceneRenderer()->LastStats();
    state.counters["instances"] = stats.instances;
    state.counters["draw_calls"] = stats.drawCalls;
}
BENCHMARK(BM_FrameDrawing2000InstancedBlocksAndPicking)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
