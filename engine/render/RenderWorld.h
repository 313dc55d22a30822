#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Camera;
class Light;
class Renderer;
class ParticleSystem;

// What the running engine would draw: every camera, renderer, light and particle system that is active and
// enabled in a loaded scene, and the scene-wide lighting. Headless it is only state; the window draws it.
class RenderWorld
{
public:
    static RenderWorld& Current();

    ComponentList<Camera> cameras;
    ComponentList<Renderer> renderers;
    ComponentList<Light> lights;
    ComponentList<ParticleSystem> particleSystems;

    // The light every lit surface gets from all around.
    Color ambientLight{0.38f, 0.40f, 0.45f, 1};

    // Enabled cameras by depth (lower first, so higher ones draw over them); equal depths in enabling order.
    std::vector<Camera*> CamerasByDepth() const;
    // The directional light lit surfaces use: the first one enabled that is still on; null when none.
    Light* Sun() const;
};

} // namespace engine
