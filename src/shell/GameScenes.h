#pragma once

namespace engine
{
class Engine;
class Scene;
class SceneManager;
} // namespace engine

namespace Cretavale
{

// The game's scenes by name. Scenes whose features are not built yet hold only their main canvas.
void RegisterGameScenes(engine::SceneManager& scenes);
void BuildLoadScreenScene(engine::Scene& scene);

// Everything the process does before its first scene, then that scene: the loading screen, which runs the start.
void StartGame(engine::Engine& engine);

} // namespace Cretavale
