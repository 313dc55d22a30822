#pragma once

#include "camera/CameraController.h"
#include "engine/core/Behaviour.h"
#include "museum/catalogue/GridTypes.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace Cretavale::Museum
{

class MuseumRoomButton;

// One room of the museum, on the room's scene object. Every value is set where the scene is built and never
// changed afterwards.
class MuseumRoomConfig final : public engine::Behaviour
{
public:
    std::string id;            // the key of the unlock record and of the grid's cells
    int32_t dinoLimit = 0;     // what this room adds to the museum-wide limits
    int32_t decorationLimit = 0;
    std::string roomName;      // the room tab's label (a localization key)
    MuseumRoomConfig* roomNextExpansion = nullptr; // the larger room that replaces this one when it opens
    Vector2Int roomDimensions, roomPivot; // the floor rectangle (camera bounds), in cells
    Vector2Int gridDimensions, gridPivot; // the rectangle of the museum grid
    std::vector<engine::Transform*> roomSpawns; // where the first-person walk starts
    MuseumRoomButton* bottomButton = nullptr;
    MuseumRoomButton* topButton = nullptr;
    MuseumRoomButton* upgradeBottomButton = nullptr; // these two stand for roomNextExpansion
    MuseumRoomButton* upgradeTopButton = nullptr;
    engine::Transform* roomCenterPosition = nullptr;
    engine::Transform* cameraPositionRef = nullptr; // the viewpoint of the opening animation
    engine::GameObject* backWall = nullptr;  // the side of the lowest z (towards the camera at yaw 0)
    engine::GameObject* rightWall = nullptr; // the highest x
    engine::GameObject* frontWall = nullptr; // the highest z
    engine::GameObject* leftWall = nullptr;  // the lowest x
    engine::GameObject* foundation = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* ceiling = nullptr;
    engine::GameObject* rooftop = nullptr;
    std::vector<MuseumRoomConfig*> backRooms, rightRooms, frontRooms, leftRooms;
    float cameraLimitMargin = 1;
    CameraRange cameraZoomBounds{6, 18};
    CameraRange cameraPanSpeedBounds{200, 200};

    // The grid's centre cell of the room: pivot + dimensions / 2 per axis.
    Vector3Int GridCenter() const
    {
        return {gridPivot.x + gridDimensions.x / 2, 0, gridPivot.y + gridDimensions.y / 2};
    }
};

} // namespace Cretavale::Museum
