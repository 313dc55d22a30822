/*
 * Keeps the saved grid record and an in-memory list of the same placed objects in step. Loading
 * fills the list from the record, and every later placement, move, store or room change is written
 * to both. Placements from each source end in one shared append, while the stash is touched only
 * when an object comes out of it or goes into it. The object list and room lookups read the memory
 * copy, but the counts come from the record. Methods that need the data load it on first use, so
 * callers need not wait for Awake.
 */
#include "museum/grid/MuseumGridModel.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "museum/grid/MuseumSeams.h"

#include <algorithm>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

// The C++ remainder keeps the sign of its left side, so negatives are lifted by 360 first: -90
// becomes 270. The last step drops to the quarter turn below: 450 gives 90, and -100 gives 260,
// then 180.
int32_t MuseumGridModel::NormalizeRotation(int32_t rotation)
{
    int32_t turned = rotation % 360;
    if (turned < 0)
        turned += 360;
    return turned - turned % 90;
}

void MuseumGridModel::Awake()
{
    // An earlier call may have loaded the data already; loading again would rebuild the list that
    // GetMuseumObjects hands out by reference.
    if (!isInitialized)
        Initialize();
}

void MuseumGridModel::Initialize()
{
    museumInventoryManager = MuseumInventoryManager::Instance();
    Load();
    isInitialized = true;
}

// Looks the manager up again as long as none was found, and may still return null, so callers need
// a fallback.
MuseumInventoryManager* MuseumGridModel::Inventory()
{
    if (!museumInventoryManager)
        museumInventoryManager = MuseumInventoryManager::Instance();
    return museumInventoryManager;
}

void MuseumGridModel::Load()
{
    auto& record = SaveManager::museumGridSaveData;
    if (!record.isInitialized)
    {
        record.museumObjectsList = std::vector<MuseumGridObjectSaveData>();
        record.isInitialized = true;
    }
    // Covers a record marked as initialised but holding no list; the loop below and
    // MoveAllObjectsToInventory dereference it unchecked.
    if (!record.museumObjectsList)
        record.museumObjectsList = std::vector<MuseumGridObjectSaveData>();
    // Points at the SaveManager's own record, not a copy, so later changes land in the saved data
    // itself.
    gridSaveData = &record;
    objectsInGridDataList.clear();
    for (const auto& entry : *record.museumObjectsList)
    {
        const int32_t rotation = NormalizeRotation(entry.rotation);
        // Only a turn that is no multiple of 90 is logged: -90 silently becomes 270, while 100 is
        // reported and stands at 90. The saved entry keeps its old value here.
        if (entry.rotation % 90 != 0)
            engine::Log::Warning("[MuseumGridModel] The saved object " + entry.uniqueId.value_or("") + " had the turn " +
                                     std::to_string(entry.rotation) + "; it stands at " + std::to_string(rotation),
                                 "museum");
        objectsInGridDataList.push_back({entry.uniqueId.value_or(""), entry.objectId.value_or(""),
                                         entry.roomId.value_or(""), rotation, {entry.x, 0, entry.z}});
    }
}

// The reference is to the live list. Placing, moving or storing an object changes it, so don't
// call those while iterating over it.
const std::vector<GridObjectDataConfig>& MuseumGridModel::GetMuseumObjects()
{
    if (!isInitialized)
        Initialize();
    return objectsInGridDataList;
}

// Does not look for an existing entry with this id; a caller moving an object must remove the old
// one first. The save receives only x and z of the pivot, and Load puts y back as 0.
void MuseumGridModel::AppendPlaced(const std::string& objectId, const std::string& uniqueId, Vector3Int pivot,
                                   int32_t rotation, const std::string& roomId)
{
    objectsInGridDataList.push_back({uniqueId, objectId, roomId, rotation, pivot});
    gridSaveData->AddObject(objectId, uniqueId, pivot.x, pivot.z, rotation, roomId,
                            MuseumInventoryManager::IsDecoration(objectId));
}

void MuseumGridModel::AddObjectFromInventory(const std::string& objectId, const std::string& uniqueId,
                                             Vector3Int pivot, int32_t rotation, const std::string& roomId)
{
    if (!isInitialized)
        Initialize();
    // The stash is written first, then the grid.
    if (auto* inventory = Inventory())
        inventory->RemoveFromInventory(objectId);
    else
        SaveManager::museumInventorySaveData.RemoveObject(objectId);
    AppendPlaced(objectId, uniqueId, pivot, rotation, roomId);
}

// The stash is left alone, since an object from the shop was never in it.
void MuseumGridModel::AddObjectFromDecorationShop(const std::string& objectId, const std::string& uniqueId,
                                                  Vector3Int pivot, int32_t rotation, const std::string& roomId)
{
    if (!isInitialized)
        Initialize();
    AppendPlaced(objectId, uniqueId, pivot, rotation, roomId);
}

void MuseumGridModel::AddObjectFromCollectionReward(const std::string& objectId, const std::string& uniqueId,
                                                    Vector3Int pivot, int32_t rotation, const std::string& roomId)
{
    if (!isInitialized)
        Initialize();
    AppendPlaced(objectId, uniqueId, pivot, rotation, roomId);
}

void MuseumGridModel::UpdateObjectPosition(const std::string& objectId, const std::string& uniqueId,
                                           Vector3Int pivot, int32_t rotation, const std::string& roomId)
{
    if (!isInitialized)
        Initialize();
    // A move is a removal followed by an append, so the object goes to the end of the list under
    // the same unique id.
    gridSaveData->RemoveObject(uniqueId);
    std::erase_if(objectsInGridDataList, [&](const GridObjectDataConfig& entry) { return entry.uniqueId == uniqueId; });
    AppendPlaced(objectId, uniqueId, pivot, rotation, roomId);
}

// The stash is told the configuration id, the grid the unique id, so of several equal objects
// exactly the chosen one leaves the floor.
void MuseumGridModel::MoveObjectToInventorySave(const std::string& objectId, const std::string& uniqueId)
{
    if (!isInitialized)
        Initialize();
    // The stash is written first, then the grid.
    if (auto* inventory = Inventory())
        inventory->AddToInventory(objectId);
    else
        SaveManager::museumInventorySaveData.AddObject(objectId);
    gridSaveData->RemoveObject(uniqueId);
    auto it = std::find_if(objectsInGridDataList.begin(), objectsInGridDataList.end(),
                           [&](const GridObjectDataConfig& entry) { return entry.uniqueId == uniqueId; });
    if (it != objectsInGridDataList.end())
        objectsInGridDataList.erase(it);
}

void MuseumGridModel::MoveAllObjectsToInventory()
{
    if (!isInitialized)
        Initialize();
    while (!gridSaveData->museumObjectsList->empty())
    {
        // Must be a copy: the call below removes this entry from the list, which would leave a
        // reference dangling.
        const auto first = gridSaveData->museumObjectsList->front();
        const size_t before = gridSaveData->museumObjectsList->size();
        MoveObjectToInventorySave(first.objectId.value_or(""), first.uniqueId.value_or(""));
        // If the removal by unique id took nothing out, the front entry is dropped by hand;
        // otherwise the loop would never end.
        if (gridSaveData->museumObjectsList->size() == before)
            gridSaveData->museumObjectsList->erase(gridSaveData->museumObjectsList->begin());
    }
}

// Only the room id changes, in the record and the list alike; pivots and turns stay as they are.
void MuseumGridModel::ExpandRoom(const std::string& oldRoomId, const std::string& newRoomId)
{
    if (!isInitialized)
        Initialize();
    gridSaveData->ChangeMuseumObjectRoom(oldRoomId, newRoomId);
    for (auto& entry : objectsInGridDataList)
        if (entry.roomId == oldRoomId)
            entry.roomId = newRoomId;
}

// An unknown object gives nullopt, which differs from an object whose saved room was absent: that
// one gives an empty string.
std::optional<std::string> MuseumGridModel::GetObjectRoom(const std::string& uniqueId)
{
    if (!isInitialized)
        Initialize();
    for (const auto& entry : objectsInGridDataList)
        if (entry.uniqueId == uniqueId)
            return entry.roomId;
    return std::nullopt;
}

// Answers whether one more object fits, hence the strict comparison: with a limit of 10, a count
// of 9 passes and 10 does not. Without a limits service there is no limit.
bool MuseumGridModel::HasAvailableLimitToAddObject(bool isDecoration)
{
    auto limits = GameServices::GetService<IMuseumRoomLimits>();
    if (!limits)
        return true;
    return isDecoration ? GetCurrentDecorationCount() < limits->totalDecorationLimit()
                        : GetFossilCount() < limits->totalDinoLimit();
}

int MuseumGridModel::GetCurrentDecorationCount()
{
    if (!isInitialized)
        Initialize();
    return gridSaveData->GetDecorationsInMuseumCount();
}

int MuseumGridModel::GetFossilCount()
{
    if (!isInitialized)
        Initialize();
    return gridSaveData->GetFossilsInMuseumCount();
}

int MuseumGridModel::GetObjectsWithIdInMuseumCount(const std::string& objectId)
{
    if (!isInitialized)
        Initialize();
    return gridSaveData->GetObjectsWithIdInMuseumCount(objectId);
}

} // namespace Cretavale::Museum
