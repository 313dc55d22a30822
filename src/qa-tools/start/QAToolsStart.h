#pragma once

namespace engine
{
class Scene;
}

namespace Cretavale
{

// Development builds: attaches the log console to the engine's log and builds the QA panel, with every hook of
// RegisterGameQATools, in the scene that outlives the others. F12 opens it in the window.
void RegisterQATools(engine::Scene& persistentScene);

} // namespace Cretavale
