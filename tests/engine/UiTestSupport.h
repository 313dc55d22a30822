#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ui_test
{

// A headless engine with one root canvas "Canvas" on a 1080x1920 screen, where one design unit is one pixel.
class UiTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        canvas_ = engine::ui::UiBuilder::CreateCanvas("Canvas");
    }

public:
    engine::GameObject& Root() { return canvas_->gameObject(); }

protected:

    // A rectangle at a screen position (lower-left corner) and size, as a child of `parent` (the canvas by
    // default); anchors and pivot at the lower-left so the numbers read directly.
    engine::ui::RectTransform* Place(engine::ui::RectTransform* rect, float x, float y, float w, float h)
    {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        return rect;
    }

    engine::ui::Canvas* canvas_ = nullptr;
};

inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace ui_test
