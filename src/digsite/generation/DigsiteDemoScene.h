#pragma once

#include <cstdint>

namespace engine
{
class GameObject;
class SceneManager;
} // namespace engine

namespace Cretavale::Digsite
{

// The light and the ground a dig site stands on, under `root` (the game's dig scene and the demo share them).
void CreateDigsiteSurroundings(engine::GameObject* root);

inline constexpr const char* kDigsiteDemoScene = "DigsiteDemo";

// A generated dig site to look at (--digsite-demo): a visit made from a digsite's balance record with a seed,
// its blocks in their kinds (the harder ones in their damage stages across the grid), covers and props on top,
// under a light and a camera that a drag or the arrow keys turn. "New visit" draws the next seed, "Next site"
// the next digsite. Not part of the game.
void RegisterDigsiteDemoScene(engine::SceneManager& scenes, int32_t expeditionId = 0, uint64_t seed = 1);

} // namespace Cretavale::Digsite
