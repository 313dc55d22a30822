#pragma once

namespace engine::ui
{

class RectTransform;

// Lays out the canvas a rectangle is in now, instead of at the canvas's next update.
class LayoutRebuilder
{
public:
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

} // namespace engine::ui
