#pragma once

#include "camera/CameraController.h"

namespace engine
{
class GameObject;
}

namespace Cretavale
{

// The museum's camera: a pivot that pans over the floor and turns about y, the main camera above and behind it
// looking down, and the mouse as the phone's fingers (one drags the view, two turn and zoom). The pivot's
// pan is held within the rectangle [xMin, xMax] × [zMin, zMax] of the floor.
struct MuseumCameraBounds
{
    float xMin = 0, xMax = 10, zMin = 0, zMax = 10;
    float zoomMin = 6, zoomMax = 18;
};

CameraController* BuildMuseumCamera(engine::GameObject* parent, MuseumCameraBounds bounds);

} // namespace Cretavale
