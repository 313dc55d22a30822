/*
 * Answers two questions from the lists of enabled components: in what order cameras draw, and
 * which light is the sun. Both answers are worked out anew on each call, so nothing has to be kept
 * in step when a list changes.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <memory>

namespace engine
{

RenderWorld& RenderWorld::Current() { return Part<RenderWorld>(); }

std::vector<Camera*> RenderWorld::CamerasByDepth() const
{
    std::vector<Camera*> sorted = cameras.items();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Camera* a, const Camera* b)
                     {
                         if (a->depth != b->depth)
                             return a->depth < b->depth;
                         // Equal depths are settled by EnableOrder, whatever the cameras' places
                         // in the list.
                         return a->EnableOrder() < b->EnableOrder();
                     });
    return sorted;
}

Light* RenderWorld::Sun() const
{
    Light* best = nullptr;
    for (Light* light : lights.items())
        if (light->type == Light::Type::Directional && (!best || light->EnableOrder() < best->EnableOrder()))
            best = light;
    return best;
}

} // namespace engine
