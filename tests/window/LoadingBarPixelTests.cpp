#include "tests/shell/ShellTestSupport.h"
#include "support/WindowFixture.h"
#include "engine/core/Find.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/window/Window.h"
#include "shell/GameScenes.h"
#include "shell/LoadScreen.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using Cretavale::GameInitialization;

// The loading screen drawn by the real window on SDL's dummy driver: 540x960 pixels for the 1080x1920 design.
class LoadingBarPixelTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
protected:
    // Bar pixels along the bar's middle row: the amber fill and the dark track beside it.
    int FilledPixels()
    {
        auto frame = window->CaptureFrame();
        const int row = 960 / 2 + 600 / 2; // the bar's centre sits 600 design units below the screen's
        int filled = 0;
        for (int x = 0; x < frame.width; ++x)
        {
            uint32_t pixel = frame.At(x, row);
            int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            filled += (r > 200 && g > 130 && g < 190 && b < 80) ? 1 : 0;
        }
        return filled;
    }
};

TEST_F(LoadingBarPixelTest, TheDrawnFillIsWhereTheStartsProgressSays)
{
    // A frame in which the start shows a part done: several rows may finish in one frame (an answer that is ready
    // resumes its row in the same frame), so the amount waited for is any partial one, read after the frame that
    // drew it.
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    auto screen = [] { return engine::FindObjectOfType<Cretavale::LoadScreen>(); };
    auto partial = [&] { return screen() && screen()->ShownAmount() >= 20.0f && screen()->ShownAmount() < 90.0f; };
    ASSERT_TRUE(RunUntil(partial));
    const float shown = screen()->ShownAmount();

    // The bar is 820 design units wide: 410 pixels when full.
    EXPECT_NEAR(FilledPixels(), 410 * shown / 100.0f, 1.5) << "shown: " << shown;

    auto* bar = engine::ui::UiQuery::FindWidget<engine::ui::Image>("LoadScreenCanvas/LoadBarBackground/LoadBar");
    ASSERT_NE(bar, nullptr);
    bar->SetFillAmount(0.75f);
    EXPECT_NEAR(FilledPixels(), 410 * 0.75, 1.5);
}

} // namespace
