#include "engine/ui/core/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneChanges.h"

#include <algorithm>

namespace engine::ui
{
namespace
{
struct Size
{
    uint64_t run = 0;
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

Size& Current()
{
    static Size size;
    const Engine* engine = Engine::TryCurrent();
    uint64_t run = engine ? engine->RunId() : 0;
    if (size.run != run)
    {
        size = Size();
        size.run = run;
    }
    return size;
}
} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }

void Screen::SetSize(int width, int height)
{
    auto& size = Current();
    width = std::max(1, width);
    height = std::max(1, height);
    if (size.width != width || size.height != height)
        MarkSceneChanged(); // every canvas lays out again
    size.width = width;
    size.height = height;
}

} // namespace engine::ui
