#pragma once

namespace engine::ui
{

class Canvas;
class IRenderer;

// Draws the UI: every active root canvas in sorting order, each tree parents before children and siblings in
// order, with group alpha and masks applied. Layout is brought up to date on the way.
class CanvasDrawer
{
public:
    static void DrawAll(IRenderer& renderer);
    static void Draw(Canvas& canvas, IRenderer& renderer);
};

} // namespace engine::ui
