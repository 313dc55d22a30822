#include "engine/ui/core/Screen.h"

#include "engine/core/Engine.h"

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
    size.width = std::max(1, width);
    size.height = std::max(1, height);
}

} // namespace engine::ui
