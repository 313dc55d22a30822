#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/CanvasDrawer.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/RecordingRenderer.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace
{
using namespace engine::ui;

engine::EngineOptions Options()
{
    auto folder = std::filesystem::temp_directory_path() / "cretavale-bench-ui";
    std::filesystem::create_directories(folder);
    engine::EngineOptions options;
    options.dataDir = folder;
    options.crashLog = false;
    return options;
}

// A screen of 1,000 widgets: a column of 100 rows laid out by groups, each row a background, a label, and
// eight buttons with their own labels among them (1 + 100 * (1 + 1 + 4 * 2) objects).
struct Screen1000
{
    std::unique_ptr<engine::Engine> engine;
    Canvas* canvas = nullptr;
    int widgets = 0;

    Screen1000()
    {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>(Options());
        canvas = UiBuilder::CreateCanvas("Canvas");
        auto* column = UiBuilder::CreateRect(canvas->gameObject(), "Column", {}, {});
        column->Stretch();
        auto* vertical = column->gameObject().AddComponent<VerticalLayoutGroup>();
        vertical->childControlWidth = true;
        vertical->childForceExpandWidth = true;
        for (int row = 0; row < 100; ++row)
        {
            auto* background = UiBuilder::CreateImage(column->gameObject(), "Row", {1080, 19});
            auto* horizontal = background->gameObject().AddComponent<HorizontalLayoutGroup>();
            horizontal->spacing = 4;
            UiBuilder::CreateText(background->gameObject(), "Label", "Row", 12, {120, 19});
            for (int b = 0; b < 4; ++b)
                UiBuilder::CreateButton(background->gameObject(), "Button", "Go", nullptr, {100, 19});
            widgets += 1 + 1 + 4 * 2;
        }
        canvas->ForceUpdateCanvas();
    }
};

void BM_HitTestBottomRow(benchmark::State& state)
{
    Screen1000 screen;
    // A button of the last row: drawn last, so the walk from the top reaches it first.
    engine::Vector2 point{400, 30};
    for (auto _ : state)
        benchmark::DoNotOptimize(GraphicRaycaster::Raycast(point));
    state.counters["widgets"] = screen.widgets;
}
BENCHMARK(BM_HitTestBottomRow);

void BM_HitTestMiss(benchmark::State& state)
{
    Screen1000 screen;
    // Right of every row: nothing is hit, so every widget is tested.
    engine::Vector2 point{1070, 960};
    for (auto _ : state)
        benchmark::DoNotOptimize(GraphicRaycaster::Raycast(point));
}
BENCHMARK(BM_HitTestMiss);

void BM_TapButton(benchmark::State& state)
{
    Screen1000 screen;
    engine::Vector2 point{300, 1900};
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerTouch::Tap(point));
}
BENCHMARK(BM_TapButton);

void BM_LayoutWholeCanvas(benchmark::State& state)
{
    Screen1000 screen;
    for (auto _ : state)
        screen.canvas->ForceUpdateCanvas();
    state.counters["widgets"] = screen.widgets;
}
BENCHMARK(BM_LayoutWholeCanvas);

void BM_DrawWholeCanvas(benchmark::State& state)
{
    Screen1000 screen;
    RecordingRenderer renderer;
    for (auto _ : state)
    {
        renderer.Clear();
        CanvasDrawer::DrawAll(renderer);
    }
    state.counters["draws"] = static_cast<double>(renderer.Commands().size());
}
BENCHMARK(BM_DrawWholeCanvas);

} // namespace

BENCHMARK_MAIN();
