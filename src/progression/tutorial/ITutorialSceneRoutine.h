#pragma once

namespace Cretavale::Tutorial
{

// One scene's half of the guided tutorial (the dig's, the museum's): told when its scene has loaded, and asked to
// run one pass of a part at the controller's current step. The tutorial controller owns one of each.
class ITutorialSceneRoutine
{
public:
    virtual ~ITutorialSceneRoutine() = default;
    // The scene has loaded (before it shows): find the scene's objects, prepare the tutorial visit.
    virtual void OnSceneLoaded() = 0;
    // One pass of `part` at the current step, detached.
    virtual void RunPart(int part) = 0;
    // Its scene is about to load for the tutorial (the start's first scene, or a step that leaves for it).
    virtual void BeforeSceneLoad() {}
    // Whatever the routine holds on screen (its finger) goes; the blocker and the back key are the controller's.
    virtual void ReleaseHolds() {}
};

} // namespace Cretavale::Tutorial
