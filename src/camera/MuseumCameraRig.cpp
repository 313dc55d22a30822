/*
 * Builds the museum's camera nodes in code: a pivot in the middle of the pan bounds, the main
 * camera below it and a gesture source, all wired into one CameraController.
 */
#include "camera/MuseumCameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/input/TransformGesture.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"

namespace Cretavale
{

using engine::GameObject;

CameraController* BuildMuseumCamera(GameObject* parent, MuseumCameraBounds bounds)
{
    GameObject* pivot = GameObject::Create("CameraPivot", parent);
    // Bounds of -4 to 6 on x place it at 1, so the controller's first clamp does not move it.
    pivot->transform().localPosition = {(bounds.xMin + bounds.xMax) / 2, 0, (bounds.zMin + bounds.zMax) / 2};
    pivot->transform().localRotation = engine::Quaternion::Euler(0, 0, 0);
    GameObject* eye = GameObject::Create("Main Camera", pivot);
    eye->SetTag("MainCamera");
    // High and steep enough that the room's near edge meets the bottom of the portrait screen.
    eye->transform().localPosition = {0, 13, -7};
    eye->transform().localRotation = engine::Quaternion::Euler(60, 0, 0);
    // Must exist before the controller is added, whose Awake looks it up on the eye's node.
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.16f, 0.13f, 0.11f, 1};
    camera->fieldOfView = 50;
    eye->AddComponent<engine::PhysicsRaycaster>();
    auto* gestures = pivot->AddComponent<engine::MouseTransformGestures>();
    // The fields are set in the initialiser because Awake already clamps the pivot and derives
    // working values from them.
    return pivot->AddComponentWithInit<CameraController>(
        [&](CameraController& c)
        {
            c.xMin = bounds.xMin;
            c.xMax = bounds.xMax;
            c.zMin = bounds.zMin;
            c.zMax = bounds.zMax;
            c.yMin = 0;
            c.yMax = 1;
            c.zoomMinDistance = bounds.zoomMin;
            c.zoomMaxDistance = bounds.zoomMax;
            c.isObjectVisualization = false;
            // The pan bounds stay the same at every zoom.
            c.limitMaxZoomBounds = false;
            c.pivot = &pivot->transform();
            c.cam = &eye->transform();
            c.twoFingerMoveGesture = &gestures->twoFingers;
            c.manipulationGesture = &gestures->oneFinger;
        });
}

} // namespace Cretavale
