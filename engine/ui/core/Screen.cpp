/*
 * Holds the pixel size and optional safe area the UI is laid out for; a setter that brings a new
 * value moves the scene change count, which makes stored canvas layouts stale.
 */
#include "engine/ui/core/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneChanges.h"

#include <algorithm>

namespace engine::ui
{
namespace
{
// The engine's screen.
struct Size
{
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    std::optional<Rect> safeArea;
};

Size& Current() { return Part<Size>(); }
} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }

void Screen::SetSize(int width, int height)
{
    auto& size = Current();
    // Clamped before the comparison, so SetSize(0, -5) stores 1x1 and repeating it marks no
    // change.
    width = std::max(1, width);
    height = std::max(1, height);
    if (size.width != width || size.height != height)
        MarkSceneChanged(); // every canvas lays out again
    size.width = width;
    size.height = height;
}

Rect Screen::safeArea()
{
    const auto& size = Current();
    if (size.safeArea)
        return *size.safeArea;
    // Computed on each call, so it follows SetSize, while an area that was set keeps its own
    // numbers.
    return Rect{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
}

void Screen::SetSafeArea(std::optional<Rect> area)
{
    auto& size = Current();
    if (size.safeArea != area)
        MarkSceneChanged();
    size.safeArea = area;
}

} // namespace engine::ui
