/*
 * Two small behaviours that set their object's rotation every frame, one from the main camera's
 * direction and one from a target's position.
 */
#include "museum/walk/WalkHelpers.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Cretavale::Museum
{

void Billboard::Awake()
{
    // The callback holds a handle, not `this`, so a scene load after the billboard is gone finds
    // nothing to update.
    engine::Handle<Billboard> self(this);
    sceneLoaded_ = engine::Engine::Current().Scenes().sceneLoaded.Subscribe(
        [self](engine::Scene&, engine::LoadSceneMode)
        {
            if (auto* billboard = self.Get())
                billboard->TakeMainCamera();
        });
}

void Billboard::Start() { TakeMainCamera(); }

void Billboard::TakeMainCamera() { camera_ = engine::Handle<engine::Camera>(engine::Camera::main()); }

void Billboard::LateUpdate()
{
    if (auto* camera = camera_.Get())
    {
        // Uses the camera's direction, not its position, so all billboards on one camera stay
        // parallel.
        const engine::Vector3 away = camera->gameObject().transform().forward() * -1.0f;
        gameObject().transform().SetRotation(engine::LookRotation(away));
    }
}

void LookAt::Update()
{
    if (!target)
        return;
    auto& own = gameObject().transform();
    const engine::Vector3 toward = target->position() - own.position();
    // A zero vector has no direction, so the last rotation stays.
    if (toward == engine::Vector3{})
        return;
    own.SetRotation(engine::LookRotation(toward));
}

} // namespace Cretavale::Museum
