#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerClickHandler.h"

#include <string>

namespace engine
{
class Engine;
class Scene;
class GameObject;
class ParticleSystem;
} // namespace engine

// A test scene of the 3D layer, not part of the game: a dig-site-sized grid of 5 x 3 x 18 blocks (the
// digsite's geometry: diamond-turned cubes of side 0.5, odd rows shifted by half a diagonal), a dinosaur
// skeleton built from a layout, a ground, a light, a camera that the mouse turns (drag) and the arrow keys
// turn too, a click that breaks a block with a puff of dust, and a "Reset" button over the view. Tests load
// it to check drawing and picking; `cretavale --scene-demo` shows it.
namespace engine::demo
{

inline constexpr const char* kSceneName = "SceneDemo";

// Registers the scene under kSceneName.
void RegisterSceneDemo(Engine& engine);
// Builds it into a scene (the builder the registration uses).
void BuildSceneDemo(Scene& scene);
// The skeleton's layout as JSON, an example of the format.
const char* DemoSkeletonLayout();

// The camera rig: a pivot turned by yaw (about y) and pitch (about x), the camera `distance` behind it.
class OrbitCamera : public Behaviour
{
public:
    float yaw = 30;   // degrees
    float pitch = 30; // degrees, kept within 5..85
    float distance = 13;
    float degreesPerPixel = 0.3f;

    // Puts the camera where yaw, pitch and distance say.
    void Apply();

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    bool dragging_ = false;
    Vector2 last_;
};

// A block of the demo grid: a click (not a drag that turned the camera) breaks it.
class DemoBlock : public Behaviour, public ui::IPointerClickHandler
{
public:
    void OnPointerClick(ui::PointerEventData& eventData) override;
    int gridX = 0, gridY = 0, gridZ = 0;
};

} // namespace engine::demo
