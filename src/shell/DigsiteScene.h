#pragma once

namespace engine
{
class Scene;
}

namespace Cretavale
{

// The dig scene's world: light, ground, the camera on its pivot (moved by touch, or the mouse in the window) and
// the dig site's controller, which builds the visit the expedition map left for this run. A scene entered without
// a visit goes back to the museum.
void BuildDigsiteWorld(engine::Scene& scene);

} // namespace Cretavale
