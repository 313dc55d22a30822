#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Find.h"

#include <cstdint>

namespace Cretavale
{

// What a scene's camera controller offers popups: locks that hold the camera still while they are open.
class SceneCameraLock : public engine::Behaviour
{
public:
    virtual int32_t LockCamera() = 0;
    virtual void UnlockCamera(int32_t key) = 0;

    // The one of the loaded scenes, or null when no scene has a camera controller.
    static SceneCameraLock* Current() { return engine::FindObjectOfType<SceneCameraLock>(); }
};

} // namespace Cretavale
