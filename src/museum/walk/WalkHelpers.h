#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine
{
class Camera;
class Transform;
} // namespace engine

namespace Cretavale::Museum
{

// Keeps its object facing the main camera: after everything has moved in a frame its forward becomes the
// opposite of the camera's. It takes the main camera when it starts and again whenever a scene finishes loading.
class Billboard final : public engine::Behaviour
{
public:
    engine::Camera* Camera() const { return camera_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void TakeMainCamera();

    engine::Handle<engine::Camera> camera_;
    engine::Subscription sceneLoaded_;
};

// Turns its object every frame to look at `target`.
class LookAt final : public engine::Behaviour
{
public:
    engine::Transform* target = nullptr;

protected:
    void Update() override;
};

} // namespace Cretavale::Museum
