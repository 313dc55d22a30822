#pragma once

#include <cstdint>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace Cretavale
{

// The dig scene's world: light, ground, the camera on its pivot (moved by touch, or the mouse in the window), the
// dig site's controller with the visit's energy, which builds the visit the expedition map left for this run, and
// the dig screen under `canvas`. A scene entered without a visit goes back to the museum.
void BuildDigsiteWorld(engine::Scene& scene, engine::GameObject& canvas);
// The same world for the development dig "DigsiteTest", its visit written by a MockDigsiteController: digsite 1's
// dinosaurs, 60 energy, 3 bones, 10 empty cells, a few clay and shale blocks.
void BuildDigsiteTestWorld(engine::Scene& scene, engine::GameObject& canvas);

// Makes the start end in a visit of the digsite instead of the museum (the desktop's --digsite-demo, until the
// expedition map lets the player choose): the visit is drawn from the digsite's balance record with `seed`.
// False (logged) for a digsite the balance does not have. Call after GameApplication::Start.
bool PlayDigsiteAfterStart(int32_t expeditionId, uint64_t seed);

} // namespace Cretavale
