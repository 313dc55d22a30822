#include "shell/DigsiteScene.h"

#include "camera/CameraController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/DigsiteDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/TransformGesture.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"

namespace Cretavale
{

using engine::GameObject;

void BuildDigsiteWorld(engine::Scene& scene)
{
    GameObject* root = GameObject::CreateIn(scene, "DigsiteWorld");
    Digsite::CreateDigsiteSurroundings(root);

    GameObject* site = GameObject::Create("Digsite", root);
    site->AddComponentWithInit<Digsite::DigsiteController>(
        [](Digsite::DigsiteController& controller)
        { controller.visitSource = [] { return Expedition::ExpeditionModel::CurrentExpeditionData(); }; });

    // The pivot pans over the grid (5 blocks across, 18 deep at half a unit) and turns about y; the camera looks
    // down at it from above and behind.
    GameObject* pivot = GameObject::Create("CameraPivot", root);
    pivot->transform().localPosition = {1.7f, 0.2f, 3.0f};
    pivot->transform().localRotation = engine::Quaternion::Euler(0, 35, 0);
    GameObject* eye = GameObject::Create("Main Camera", pivot);
    eye->SetTag("MainCamera");
    eye->transform().localPosition = {0, 7.7f, -8.5f};
    eye->transform().localRotation = engine::Quaternion::Euler(42, 0, 0);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.53f, 0.70f, 0.86f, 1};
    camera->fieldOfView = 50;
    eye->AddComponent<engine::PhysicsRaycaster>();
    auto* gestures = pivot->AddComponent<engine::MouseTransformGestures>();
    pivot->AddComponentWithInit<CameraController>(
        [&](CameraController& c)
        {
            c.xMin = -0.5f;
            c.xMax = 4;
            c.zMin = -1;
            c.zMax = 9;
            c.yMin = 0;
            c.yMax = 1;
            c.zoomMinDistance = 6;
            c.zoomMaxDistance = 16;
            c.isObjectVisualization = false;
            c.limitMaxZoomBounds = false;
            c.pivot = &pivot->transform();
            c.cam = &eye->transform();
            c.twoFingerMoveGesture = &gestures->twoFingers;
            c.manipulationGesture = &gestures->oneFinger;
        });
}

} // namespace Cretavale
