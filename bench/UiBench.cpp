// The UI's layout, drawing and hit-tests on screens of 100, 1,000 and 10,000 widgets, next to a bare scan of the
// same number of rectangles.
#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Graphic.h"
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

// A screen of n widgets: a column of n / 10 rows laid out by groups, each row a background, a label, and four
// buttons with their own labels (1 + 1 + 4 * 2 widgets a row). Rows are 1,000 wide on a 1,080 wide canvas, so a
// touch at x 1,040 misses every widget; past 100 rows the column runs below the screen.
struct Screen
{
    std::unique_ptr<engine::Engine> engine;
    Canvas* canvas = nullptr;
    int widgets = 0;

    explicit Screen(int64_t count)
    {
        engine::Log::SetConsoleEnabled(false);
        engine = std::make_unique<engine::Engine>(Options());
        canvas = UiBuilder::CreateCanvas("Canvas");
        auto* column = UiBuilder::CreateRect(canvas->gameObject(), "Column", {}, {});
        column->Stretch();
        auto* vertical = column->gameObject().AddComponent<VerticalLayoutGroup>();
        for (int64_t row = 0; row < count / 10; ++row)
        {
            auto* background = UiBuilder::CreateImage(column->gameObject(), "Row", {1000, 19});
            auto* horizontal = background->gameObject().AddComponent<HorizontalLayoutGroup>();
            horizontal->spacing = 4;
            UiBuilder::CreateText(background->gameObject(), "Label", "Row", 12, {120, 19});
            for (int b = 0; b < 4; ++b)
                UiBuilder::CreateButton(background->gameObject(), "Button", "Go", nullptr, {100, 19});
            widgets += 1 + 1 + 4 * 2;
        }
        (void)vertical;
        canvas->ForceUpdateCanvas();
        engine->Step(1.0 / 60.0);
    }
};

constexpr engine::Vector2 Miss{1040, 960};

// A forced layout of the whole canvas (what a change costs).
void BM_LayoutWholeCanvas(benchmark::State& state)
{
    Screen screen(state.range(0));
    for (auto _ : state)
        screen.canvas->ForceUpdateCanvas();
    state.SetItemsProcessed(state.iterations() * screen.widgets);
}
BENCHMARK(BM_LayoutWholeCanvas)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

// Drawing the whole canvas into the recording renderer, nothing changed since the last frame.
void BM_DrawWholeCanvas(benchmark::State& state)
{
    Screen screen(state.range(0));
    RecordingRenderer renderer;
    for (auto _ : state)
    {
        renderer.Clear();
        CanvasDrawer::DrawAll(renderer);
    }
    state.SetItemsProcessed(state.iterations() * screen.widgets);
    state.counters["draws"] = static_cast<double>(renderer.Commands().size());
}
BENCHMARK(BM_DrawWholeCanvas)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

// A whole engine frame over the screen when nothing in it changes.
void BM_FrameWithScreen(benchmark::State& state)
{
    Screen screen(state.range(0));
    for (auto _ : state)
        screen.engine->Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * screen.widgets);
}
BENCHMARK(BM_FrameWithScreen)
    ->Apply(bench::ObjectScales)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

// A hit-test that misses, so every widget is tested.
void BM_HitTestMiss(benchmark::State& state)
{
    Screen screen(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(GraphicRaycaster::Raycast(Miss));
    state.SetItemsProcessed(state.iterations() * screen.widgets);
}
BENCHMARK(BM_HitTestMiss)->Apply(bench::ObjectScales)->Apply(bench::IterationsFromEnvironment);

// The bare mechanism: the widgets' screen rectangles in an array, scanned for the point.
void BM_BareRectScan(benchmark::State& state)
{
    Screen screen(state.range(0));
    std::vector<engine::Rect> rects;
    for (auto* graphic : screen.canvas->gameObject().GetComponentsInChildren<Graphic>())
        rects.push_back(graphic->rectTransform()->GetScreenRect());
    for (auto _ : state)
    {
        const engine::Rect* found = nullptr;
        for (auto it = rects.rbegin(); it != rects.rend(); ++it)
        {
            if (it->Contains(Miss))
            {
                found = &*it;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rects.size()));
}
BENCHMARK(BM_BareRectScan)->Apply(bench::ObjectScales)->Apply(bench::IterationsFromEnvironment);

// A hit-test that finds a button of the last row on screen.
void BM_HitTestBottomRow(benchmark::State& state)
{
    Screen screen(1000);
    engine::Vector2 point{400, 30};
    for (auto _ : state)
        benchmark::DoNotOptimize(GraphicRaycaster::Raycast(point));
}
BENCHMARK(BM_HitTestBottomRow)->Apply(bench::IterationsFromEnvironment);

// A tap on a button of the first row (the event system's hit-tests and the handlers).
void BM_TapButton(benchmark::State& state)
{
    Screen screen(1000);
    engine::Vector2 point{300, 1910};
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerTouch::Tap(point));
}
BENCHMARK(BM_TapButton)->Apply(bench::IterationsFromEnvironment);

} // namespace

BENCHMARK_MAIN();
