#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/Singleton.h"
#include "museum/catalogue/GridTypes.h"
#include "museum/grid/MuseumSeams.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace Cretavale
{
class CameraController;
}

namespace Cretavale::Museum
{

class MuseumGridModel;
class MuseumGridObject;
class MuseumGridTile;

using Footprint = std::vector<Vector3Int>;

// One cell of the grid.
struct MuseumGridCellData
{
    engine::GameObject* tileInstance = nullptr;
    MuseumGridTile* tileController = nullptr;
    Vector2Int coordinates;
    engine::Vector3 position;
    std::optional<std::string> roomId;
    bool empty = true;
    bool isUnlocked = false;
};

// The one grid of square cells under every room of the museum. Rooms open rectangles of it; a cell holds at
// most one object; an object covers the cells of its footprint at its pivot cell. The grid tells where an
// object fits, marks cells, shows the floor tiles of the current room in edit mode, gives new objects their
// unique ids, and carries the selection: one object at a time is picked up, dragged, turned, placed or stored.
class MuseumGrid final : public QuillGames::SceneSingleton<MuseumGrid>
{
public:
    static constexpr float RayLength = 10000;

    // Templates, by name (engine::Prefabs); set where the scene is built.
    std::string gridTilePrefab = "MuseumGridTile";
    std::string museumObjectPrefab = "MuseumGridObject";
    engine::GameObject* gridObjectsRoot = nullptr;

    engine::Event<bool> OnCustomizationModeToggled;
    engine::Event<const std::string&> OnObjectPlaced;  // the configuration id
    engine::Event<const std::string&> OnObjectRemoved; // the unique id
    // The scene controller and the selection's buttons listen here.
    engine::Event<const MuseumSelectionState&> OnSelectionStateChanged;

    Vector2Int gridDimensions;
    engine::Transform* origin = nullptr;
    float cellSide = 1;
    MuseumGridModel* museumGridModel = nullptr;
    CameraController* cameraController = nullptr;
    engine::Camera* cam = nullptr;
    engine::GameObject* gridObject = nullptr;
    std::vector<std::vector<MuseumGridCellData>> grid;
    bool inCustomizationMode = false;
    bool hasObjectSelected = false;
    MuseumGridObject* selectedObject = nullptr;
    std::vector<MuseumGridObject*> gridObjectsList;
    Vector3Int cameraCenter;
    Vector3Int roomCenterCoordinate;
    std::string currentRoomId;
    Vector2Int currentRoomSize;
    Vector2Int currentRoomGridPivot;
    // Draws a whole number in [0, 999999); the engine's shared random numbers unless set (tests).
    std::function<int32_t()> uniqueIdDraw;

    // Set-up and rooms.
    void InitializeMuseumGrid(Vector2Int dimensions, engine::Transform* gridOrigin);
    void SetOpenRoom(Vector2Int dimensions, Vector2Int pivot, const std::string& roomId);
    void SetCurrentRoom(const std::string& roomId, Vector3Int center, Vector2Int roomSize, Vector2Int roomGridPivot);
    void UpdateGridForRoomChange(const std::string& roomId, Vector2Int roomSize, Vector2Int roomGridPivot);
    void ExpandRoom(const std::string& oldRoomId, const std::string& newRoomId, Vector2Int newRoomSize);
    // Creates the saved objects, one after the other. A saved object that leaves the grid or overlaps another
    // goes to the stash with a log line; one of an id the catalogue lacks stays in the save untouched.
    engine::Task<void> SetMuseumObjects();

    // Edit mode and queries.
    void SetCustomizationMode(bool isActive);
    bool InCustomizationMode() const { return inCustomizationMode; }
    engine::Vector3 GetPositionByCoordinates(int32_t x, int32_t z) const;
    bool HasFreeSpace(Vector2Int spaceSize) const;
    MuseumGridCellData* Cell(int32_t x, int32_t z);
    const MuseumGridCellData* Cell(int32_t x, int32_t z) const;

    bool IsPositionInBounds(Vector3Int pivot, const Footprint& footprint);
    bool IsPositionFree(Vector3Int pivot, const Footprint& footprint) const;
    Vector3Int FindPositionPivotInbounds(Vector3Int pivot, const Footprint& footprint) const;
    void SetPositionAsOcupied(Vector3Int pivot, const Footprint& footprint);
    void FreePosition(Vector3Int pivot, const Footprint& footprint);
    void ShowTilePositioningFeedbackUnder(Vector3Int pivot, const Footprint& footprint);
    void CleanTilePositioningFeedback(Vector3Int pivot, const Footprint& footprint);
    std::string GenerateUniqueId() const;
    void RefreshVisitorSlots();

    // The objects.
    engine::Task<void> AddNewObjectToGrid(std::string objectId, MuseumObjectSource source, bool forceStashDisable);
    engine::Task<void> AddObject(std::string objectId, std::optional<std::string> uniqueId, Vector3Int pivotTile,
                                 int32_t rotation, bool isSelected, MuseumObjectSource source, bool forceStashDisable);
    bool TrySelectObject(MuseumGridObject* object, bool forceStashDisable);
    bool PlaceSelectedObject();
    void RotateObject();
    void StashObject();
    void RemoveObjectFromGrid();
    bool MoveObject(Vector3Int lastTile, Vector3Int newTile, MuseumGridObject* object);
    // Ends the selection when edit mode closes: put down where it is when it fits there; otherwise a saved
    // object goes back to its saved place, one taken from the stash stays in the stash, and one just bought
    // or won goes into the stash (never lost).
    void EndSelection();
    // Whether the selection may go to the stash: not a decoration still to be built or never put down.
    bool CanStashSelectedObject() const;
    MuseumGridObject* FindObject(const std::string& uniqueId) const;

protected:
    void Awake() override;

private:
    void EnsureTile(int32_t x, int32_t z, const std::string& roomId);
    void SetRoomGridVisible(bool state);
    void ShowObjectsOfCurrentRoom();
    bool TryPlaceSelectedObject();
    // Free for a saved object at load: in bounds, opened and empty, whatever the current room.
    bool FitsAtLoad(Vector3Int pivot, const Footprint& footprint);
    void DropObject(MuseumGridObject* object);
    void TellSelection(MuseumSelectionState state);
    // The selected object leaves the list and the selection (nothing is written); returned for its end.
    MuseumGridObject* TakeSelectedOffGrid();
};

} // namespace Cretavale::Museum
