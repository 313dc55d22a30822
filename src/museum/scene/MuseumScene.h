#pragma once

#include "museum/catalogue/GridTypes.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace Cretavale::Museum
{

// One room of the museum as the scene builds it. Sides: back is the lowest z (towards the camera at yaw 0),
// front the highest z, left the lowest x, right the highest x. Neighbours are room indices.
struct MuseumRoomLayout
{
    std::string id;
    std::string nameKey;
    Vector2Int pivot;
    Vector2Int size;
    int32_t dinoLimit = 0;
    int32_t decorationLimit = 0;
    int nextExpansion = -1; // the index of the larger room that replaces this one
    std::vector<int> backRooms, rightRooms, frontRooms, leftRooms;
};

// The museum's rooms in their order (index 0 the first room), on one grid of `gridDimensions` cells.
struct MuseumLayout
{
    Vector2Int gridDimensions;
    std::vector<MuseumRoomLayout> rooms;

    static const MuseumLayout& Default();
};

// Builds the Museum's world into the scene (its light, camera, rooms, grid, avatar and scene controller) and its
// overlay onto the scene's main canvas (the HUD, the room tabs, the upgrade popup, the stash screen and the
// first-person overlay).
class MuseumController;

// Answers the scene's controller.
MuseumController* BuildMuseumWorld(engine::Scene& scene, engine::GameObject& canvas);

// The shell's shared parts: the top bar (hidden in first person) and the navigation bar (hidden in edit mode).
void AttachMuseumShell(MuseumController& controller, engine::GameObject* sharedPanel, engine::GameObject* navigationBar);

} // namespace Cretavale::Museum
