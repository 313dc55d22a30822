#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine::ui
{

// The size in pixels the UI lays itself out for. Headless it is the portrait design size 1080x1920; the window
// sets its logical size. Kept per running engine, so a new engine starts from the default.
class Screen
{
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int width();
    static int height();
    static void SetSize(int width, int height);
    // The part of the screen clear of notches and rounded corners, in pixels from the bottom left. The whole
    // screen unless a platform reports insets.
    static Rect safeArea();
    static void SetSafeArea(std::optional<Rect> area);
};

} // namespace engine::ui
