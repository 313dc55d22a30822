#pragma once

#include "framework/Singleton.h"
#include "museum/catalogue/GridTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Cretavale
{
struct MuseumGridSaveData;
}

namespace Cretavale::Museum
{

class MuseumInventoryManager;

// A placed object as the grid loads it.
struct GridObjectDataConfig
{
    std::string uniqueId;
    std::string objectId;
    std::string roomId;
    int32_t rotation = 0; // 0, 90, 180 or 270
    Vector3Int positionCoordinate;
};

// The museum scene's view of the saved grid ("MuseumGridSave.data"): what stands where, every placement, move,
// store and room expansion written through, and the object counts behind the museum-wide limits.
//
// Moving between grid and stash writes two files: the stash first, then the grid, so a stop between the two
// leaves the object in both rather than in neither.
class MuseumGridModel final : public QuillGames::SceneSingleton<MuseumGridModel>
{
public:
    // A rotation as a quarter turn in 0..270. Earlier versions stored turns to the left as -90, -180, -270;
    // a value that is no multiple of 90 is taken down to one (and logged by the loader).
    static int32_t NormalizeRotation(int32_t rotation);

    const std::vector<GridObjectDataConfig>& GetMuseumObjects();

    void UpdateObjectPosition(const std::string& objectId, const std::string& uniqueId, Vector3Int pivotCoordinate,
                              int32_t rotation, const std::string& roomId);
    void AddObjectFromInventory(const std::string& objectId, const std::string& uniqueId, Vector3Int pivotCoordinate,
                                int32_t rotation, const std::string& roomId);
    void AddObjectFromDecorationShop(const std::string& objectId, const std::string& uniqueId,
                                     Vector3Int pivotCoordinate, int32_t rotation, const std::string& roomId);
    void AddObjectFromCollectionReward(const std::string& objectId, const std::string& uniqueId,
                                       Vector3Int pivotCoordinate, int32_t rotation, const std::string& roomId);
    void MoveObjectToInventorySave(const std::string& objectId, const std::string& uniqueId);
    void MoveAllObjectsToInventory();
    void ExpandRoom(const std::string& oldRoomId, const std::string& newRoomId);
    std::optional<std::string> GetObjectRoom(const std::string& uniqueId);

    bool HasAvailableLimitToAddObject(bool isDecoration);
    int GetCurrentDecorationCount();
    int GetFossilCount();
    int GetObjectsWithIdInMuseumCount(const std::string& objectId);

    void Initialize();
    bool IsInitialized() const { return isInitialized; }

protected:
    void Awake() override;

private:
    void Load();
    void AppendPlaced(const std::string& objectId, const std::string& uniqueId, Vector3Int pivotCoordinate,
                      int32_t rotation, const std::string& roomId);
    MuseumInventoryManager* Inventory();

    MuseumGridSaveData* gridSaveData = nullptr;
    MuseumInventoryManager* museumInventoryManager = nullptr;
    std::vector<GridObjectDataConfig> objectsInGridDataList;
    bool isInitialized = false;
};

} // namespace Cretavale::Museum
