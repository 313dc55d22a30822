/*
 * Keeps the museum floor as columns of cells and moves objects on and off it. The grid is built
 * first, rooms are then opened on it, and only after that can saved objects load, because a closed
 * cell refuses them. At most one object is selected at a time; it holds no cells while it is
 * carried and takes them again when it is placed. Placing and stashing pass the result to
 * MuseumGridModel, while selection events and visitor slots are refreshed along the way. Tiles are
 * made on demand, the first time a cell is opened or checked.
 */
#include "museum/grid/MuseumGrid.h"

#include "collection/cosmetics/MuseumIncome.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "camera/CameraController.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "museum/grid/MuseumGridTile.h"
#include "museum/grid/MuseumInventoryManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Cretavale::Museum
{

using engine::GameObject;
using ServiceLocator::GameServices;

namespace
{

// Does nothing when no income service is registered, so the grid also works without one.
void RecalculateIncome()
{
    if (auto income = GameServices::GetService<Cosmetics::IMuseumIncome>())
        income->RecalculateIncome();
}

} // namespace

void MuseumGrid::Awake()
{
    MuseumGridTile::RegisterPrefab();
    MuseumGridObject::RegisterPrefab();
    MuseumGridObjectConfig::RegisterPrefab();
}

// ---- set-up and rooms ----

void MuseumGrid::InitializeMuseumGrid(Vector2Int dimensions, engine::Transform* gridOrigin)
{
    gridDimensions = dimensions;
    origin = gridOrigin;
    // References that are already set are kept; the lookups only fill the empty ones, first from
    // this GameObject and then from the shared instance.
    if (!museumGridModel)
        museumGridModel = gameObject().GetComponent<MuseumGridModel>();
    if (!museumGridModel)
        museumGridModel = MuseumGridModel::Instance();
    if (!cameraController)
        cameraController = engine::FindObjectOfType<CameraController>();
    cam = cameraController && cameraController->GetCamera() ? cameraController->GetCamera() : engine::Camera::main();
    // Whole-number division: a grid 25 wide gets its centre at x = 12.
    cameraCenter = {gridDimensions.x / 2, 0, gridDimensions.y / 2};
    if (!gridObjectsRoot)
        gridObjectsRoot = &gameObject();
    gridObject = GameObject::Create("Grid", gridObjectsRoot);
    const engine::Vector3 base = origin ? origin->position() : engine::Vector3{};
    // A negative dimension is raised to 0 before the cast, which would otherwise turn it into a
    // huge size. The grid is then empty and Cell answers null everywhere.
    grid.assign(static_cast<size_t>(std::max(gridDimensions.x, 0)), {});
    for (int32_t x = 0; x < gridDimensions.x; ++x)
    {
        auto& column = grid[static_cast<size_t>(x)];
        column.resize(static_cast<size_t>(std::max(gridDimensions.y, 0)));
        for (int32_t z = 0; z < gridDimensions.y; ++z)
        {
            auto& cell = column[static_cast<size_t>(z)];
            cell.coordinates = {x, z};
            // The position is worked out once per cell: cell (3, 2) lies at base + (3 * cellSide,
            // 0, 2 * cellSide). Moving the origin later does not move cells already laid out.
            cell.position = base + engine::Vector3{x * cellSide, 0, z * cellSide};
        }
    }
}

// The one bounds check that cell lookups go through: null outside the grid, so callers test the
// pointer instead of the coordinates. The pointer goes into the grid's vectors and is no longer
// valid once InitializeMuseumGrid runs again.
MuseumGridCellData* MuseumGrid::Cell(int32_t x, int32_t z)
{
    if (x < 0 || z < 0 || x >= gridDimensions.x || z >= gridDimensions.y)
        return nullptr;
    return &grid[static_cast<size_t>(x)][static_cast<size_t>(z)];
}

// The cast is harmless because the other overload only reads; it saves writing the bounds check
// twice.
const MuseumGridCellData* MuseumGrid::Cell(int32_t x, int32_t z) const
{
    return const_cast<MuseumGrid*>(this)->Cell(x, z);
}

// Makes the cell's tile on first need and hides it; later calls only relabel the tile. The label
// on the tile is separate from the cell's own roomId, which SetOpenRoom writes and IsPositionFree
// reads.
void MuseumGrid::EnsureTile(int32_t x, int32_t z, const std::string& roomId)
{
    MuseumGridCellData* cell = Cell(x, z);
    if (!cell)
        return;
    if (!cell->tileInstance)
    {
        GameObject* tile = engine::Prefabs::Instantiate(gridTilePrefab, gridObject);
        if (!tile)
        {
            // The cell stays without a tile, so the next call for it tries again. The grid rules
            // still work, since they read the cell and not the tile.
            engine::Log::Error("[MuseumGrid] There is no tile template " + gridTilePrefab, "museum");
            return;
        }
        tile->transform().SetPosition(cell->position);
        cell->tileInstance = tile;
        cell->tileController = tile->GetComponent<MuseumGridTile>();
        if (cell->tileController)
        {
            cell->tileController->coordinates = {x, 0, z};
            cell->tileController->SetTileVisible(false);
        }
        tile->SetActive(false);
    }
    if (cell->tileController)
        cell->tileController->roomId = roomId;
}

// Opens the rectangle that starts at pivot: size 3 x 2 at pivot (4, 2) opens x 4 to 6 and z 2 to
// 3. Parts outside the grid are skipped. Whether a cell is empty is left alone, so a room can be
// opened again around its objects.
void MuseumGrid::SetOpenRoom(Vector2Int dimensions, Vector2Int pivot, const std::string& roomId)
{
    for (int32_t i = 0; i < dimensions.x; ++i)
        for (int32_t j = 0; j < dimensions.y; ++j)
            if (MuseumGridCellData* cell = Cell(pivot.x + i, pivot.y + j))
            {
                cell->isUnlocked = true;
                cell->roomId = roomId;
                EnsureTile(pivot.x + i, pivot.y + j, roomId);
            }
}

// Only stores the values. Tiles and objects are not refreshed here, unlike in
// UpdateGridForRoomChange.
void MuseumGrid::SetCurrentRoom(const std::string& roomId, Vector3Int center, Vector2Int roomSize,
                                Vector2Int roomGridPivot)
{
    currentRoomId = roomId;
    roomCenterCoordinate = center;
    currentRoomSize = roomSize;
    currentRoomGridPivot = roomGridPivot;
}

void MuseumGrid::UpdateGridForRoomChange(const std::string& roomId, Vector2Int roomSize, Vector2Int roomGridPivot)
{
    currentRoomId = roomId;
    currentRoomSize = roomSize;
    currentRoomGridPivot = roomGridPivot;
    // Tiles are only shown in edit mode; outside it the new room's tiles stay hidden until
    // SetCustomizationMode turns them on.
    if (inCustomizationMode)
        SetRoomGridVisible(true);
    ShowObjectsOfCurrentRoom();
}

void MuseumGrid::ExpandRoom(const std::string& oldRoomId, const std::string& newRoomId, Vector2Int newRoomSize)
{
    if (currentRoomId == oldRoomId)
    {
        currentRoomId = newRoomId;
        currentRoomSize = newRoomSize;
    }
    // Objects are renamed before the visibility pass below, which compares their roomId with
    // currentRoomId; in the other order the room's own objects would be judged by the old id.
    // Cells keep their roomId here, as SetOpenRoom is what writes it.
    for (MuseumGridObject* object : gridObjectsList)
        if (object->roomId == oldRoomId)
            object->roomId = newRoomId;
    ShowObjectsOfCurrentRoom();
    if (museumGridModel)
        museumGridModel->ExpandRoom(oldRoomId, newRoomId);
}

void MuseumGrid::SetRoomGridVisible(bool state)
{
    for (auto& column : grid)
        for (auto& cell : column)
            if (cell.tileController)
                cell.tileController->SetTileVisible(state && cell.roomId == currentRoomId);
}

// Hands the current room to each object, which decides its own visibility from it.
void MuseumGrid::ShowObjectsOfCurrentRoom()
{
    for (MuseumGridObject* object : gridObjectsList)
        object->SetVisibilityByRoomId(currentRoomId);
}

// ---- edit mode and queries ----

void MuseumGrid::SetCustomizationMode(bool isActive)
{
    // The flag and the tiles are up to date before listeners hear of the change. A carried object
    // is not put down here; EndSelection does that, and it works with the flag on or off.
    inCustomizationMode = isActive;
    SetRoomGridVisible(isActive);
    OnCustomizationModeToggled.Invoke(isActive);
}

engine::Vector3 MuseumGrid::GetPositionByCoordinates(int32_t x, int32_t z) const
{
    if (const MuseumGridCellData* cell = Cell(x, z))
        return cell->position;
    // Outside the grid the same formula goes on: x = -1 gives a point one cellSide before the
    // origin, so a caller always gets a usable position.
    const engine::Vector3 base = origin ? origin->position() : engine::Vector3{};
    return base + engine::Vector3{x * cellSide, 0, z * cellSide};
}

// Tries each cell of the current room as the low corner of a size.x by size.y rectangle and stops
// at the first that fits. The size is taken as given; turned versions are not tried.
bool MuseumGrid::HasFreeSpace(Vector2Int size) const
{
    const int32_t px = currentRoomGridPivot.x, pz = currentRoomGridPivot.y;
    const int32_t w = currentRoomSize.x, d = currentRoomSize.y;
    auto open = [&](int32_t x, int32_t z)
    {
        const MuseumGridCellData* cell = Cell(x, z);
        return cell && cell->empty && cell->isUnlocked;
    };
    for (int32_t x = px; x < px + w; ++x)
        for (int32_t z = pz; z < pz + d; ++z)
        {
            if (!open(x, z))
                continue;
            // Keeps the rectangle inside the room: with px = 10, w = 4 and size.x = 3, x = 11
            // reaches 14 and passes, while x = 12 reaches 15 and is skipped.
            if (x + size.x > px + w || z + size.y > pz + d)
                continue;
            bool fits = true;
            // Having fits in both loop conditions ends the two loops at the first blocked cell.
            for (int32_t i = 0; i < size.x && fits; ++i)
                for (int32_t j = 0; j < size.y && fits; ++j)
                    fits = open(x + i, z + j);
            if (fits)
                return true;
        }
    return false;
}

// More than a query: it also makes the tiles under the footprint, and some callers use it just for
// that. It stops at the first cell outside, by which time earlier cells may already have their
// tiles. Whether cells are taken or closed is not looked at.
bool MuseumGrid::IsPositionInBounds(Vector3Int pivot, const Footprint& footprint)
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        if (c.x < 0 || c.x >= gridDimensions.x || c.z < 0 || c.z >= gridDimensions.y)
            return false;
        EnsureTile(c.x, c.z, currentRoomId);
    }
    return true;
}

// Each cell must be inside the grid, empty, unlocked and part of the current room. An object that
// is still marked on its own cells therefore blocks itself, which is why TrySelectObject frees
// them first.
bool MuseumGrid::IsPositionFree(Vector3Int pivot, const Footprint& footprint) const
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        const MuseumGridCellData* cell = Cell(c.x, c.z);
        if (!cell || !cell->empty || !cell->isUnlocked || cell->roomId != currentRoomId)
            return false;
    }
    return true;
}

// Like IsPositionFree but without the room test: loading fills the cells of every room while only
// one of them is the current one.
bool MuseumGrid::FitsAtLoad(Vector3Int pivot, const Footprint& footprint)
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        const MuseumGridCellData* cell = Cell(c.x, c.z);
        if (!cell || !cell->empty || !cell->isUnlocked)
            return false;
    }
    return true;
}

// Moves the pivot just far enough to bring the footprint back inside the grid. It looks at the
// grid's edges only, so the result may still be on taken or closed cells.
Vector3Int MuseumGrid::FindPositionPivotInbounds(Vector3Int pivot, const Footprint& footprint) const
{
    if (footprint.empty())
        return pivot;
    // The bounds start reversed, so the first cell replaces both. The empty footprint, which would
    // leave them that way, has already returned.
    int32_t minX = std::numeric_limits<int32_t>::max(), maxX = std::numeric_limits<int32_t>::min();
    int32_t minZ = minX, maxZ = maxX;
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
    }
    // With size 20, a footprint spanning x 19 to 21 shifts by 20 - 1 - 21 = -2 and ends at 17 to
    // 19; one spanning -2 to 0 shifts by +2. The low edge is looked at first.
    auto shift = [](int32_t low, int32_t high, int32_t size)
    { return low < 0 ? -low : (high >= size ? size - 1 - high : 0); };
    return {pivot.x + shift(minX, maxX, gridDimensions.x), pivot.y, pivot.z + shift(minZ, maxZ, gridDimensions.y)};
}

// Marks the cells without checking them, so callers test the place first. Cells outside the grid
// are passed over.
void MuseumGrid::SetPositionAsOcupied(Vector3Int pivot, const Footprint& footprint)
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        if (MuseumGridCellData* cell = Cell(c.x, c.z))
        {
            cell->empty = false;
            if (cell->tileController)
                cell->tileController->HidePositioningFeedback();
        }
    }
}

// Only the empty flag changes; the cells stay unlocked and keep their room.
void MuseumGrid::FreePosition(Vector3Int pivot, const Footprint& footprint)
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        if (MuseumGridCellData* cell = Cell(c.x, c.z))
            cell->empty = true;
    }
}

void MuseumGrid::ShowTilePositioningFeedbackUnder(Vector3Int pivot, const Footprint& footprint)
{
    // One verdict for the whole footprint: a single blocked cell makes all its tiles show as not
    // free. Only cells that have a tile can show it, so callers run IsPositionInBounds beforehand.
    const bool isFree = IsPositionFree(pivot, footprint);
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        if (MuseumGridCellData* cell = Cell(c.x, c.z); cell && cell->tileController)
            cell->tileController->ShowPositioningFeedback(isFree);
    }
}

void MuseumGrid::CleanTilePositioningFeedback(Vector3Int pivot, const Footprint& footprint)
{
    for (const Vector3Int offset : footprint)
    {
        const Vector3Int c = pivot + offset;
        if (MuseumGridCellData* cell = Cell(c.x, c.z); cell && cell->tileController)
            cell->tileController->HidePositioningFeedback();
    }
}

// Draws numbers until one is used neither in the save nor on the grid. When uniqueIdDraw is set it
// replaces the random draw, and it must come to an unused number sooner or later, as the loop has
// no other way out.
std::string MuseumGrid::GenerateUniqueId() const
{
    const auto& saved = SaveManager::museumGridSaveData.museumObjectsList;
    auto taken = [&](const std::string& id)
    {
        if (saved)
            for (const auto& entry : *saved)
                if (entry.uniqueId == id)
                    return true;
        // An object on the grid not saved yet (a new one being placed) holds its id too.
        for (const MuseumGridObject* object : gridObjectsList)
            if (object->uniqueId == id)
                return true;
        return false;
    };
    while (true)
    {
        const int32_t drawn = uniqueIdDraw ? uniqueIdDraw() : engine::Random::Shared().Range(0, 999999);
        std::string id = std::to_string(drawn);
        if (!taken(id))
            return id;
    }
}

void MuseumGrid::RefreshVisitorSlots()
{
    // Called whenever an object is picked up, put down or taken off; without the service nothing
    // happens.
    if (auto visitors = GameServices::GetService<IMuseumVisitorSlots>())
        visitors->RefreshDinoSlots();
}

MuseumGridObject* MuseumGrid::FindObject(const std::string& uniqueId) const
{
    for (MuseumGridObject* object : gridObjectsList)
        if (object->uniqueId == uniqueId)
            return object;
    return nullptr;
}

// ---- the objects ----

engine::Task<void> MuseumGrid::AddNewObjectToGrid(std::string objectId, MuseumObjectSource source,
                                                  bool forceStashDisable)
{
    // Only one object can be carried, so a request made while another is selected ends without
    // adding anything.
    if (hasObjectSelected)
        co_return;
    // The room's centre is the fallback for when there is no camera or the ray through the middle
    // of the screen meets no tile.
    Vector3Int pivot = roomCenterCoordinate;
    engine::Camera* camera = cam ? cam : engine::Camera::main();
    if (camera)
    {
        const engine::Vector2 centre{camera->pixelWidth() / 2.0f, camera->pixelHeight() / 2.0f};
        if (auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(centre), RayLength,
                                                engine::LayerMask::GetMask({MuseumGridTile::Layer})))
            if (auto* tile = hit->gameObject()->GetComponent<MuseumGridTile>())
                pivot = tile->coordinates;
    }
    // The empty id marks the object as new, so AddObject draws one for it.
    co_await AddObject(std::move(objectId), std::nullopt, pivot, 0, true, source, forceStashDisable);
}

namespace
{
// At this reach the search covers a square of 33 x 33 cells around the wanted one.
constexpr int FreeCellReach = 16; // more than any room is wide
} // namespace

// Serves both new objects, which come in selected, and saved ones, which go straight to their
// cells. The parameters are taken by value because the coroutine pauses while the visuals load and
// a caller's references might not last that long.
engine::Task<void> MuseumGrid::AddObject(std::string objectId, std::optional<std::string> uniqueId,
                                         Vector3Int pivotTile, int32_t rotation, bool isSelected,
                                         MuseumObjectSource source, bool forceStashDisable)
{
    const bool isNew = !uniqueId.has_value();
    const std::string id = isNew ? GenerateUniqueId() : *uniqueId;
    GameObject* instance = engine::Prefabs::Instantiate(museumObjectPrefab, gridObjectsRoot ? gridObjectsRoot : &gameObject());
    auto* object = instance ? instance->GetComponent<MuseumGridObject>() : nullptr;
    if (!object)
    {
        engine::Log::Error("[MuseumGrid] There is no museum object template " + museumObjectPrefab, "museum");
        co_return;
    }
    // The object can be destroyed while its visuals load. The handle tells afterwards, where the
    // plain pointer could not.
    engine::Handle<MuseumGridObject> handle(object);
    engine::Vector3 position = GetPositionByCoordinates(pivotTile.x, pivotTile.z);
    instance->transform().SetPosition(position);
    object->objectTransform->localPosition = {0, isSelected ? MuseumGridObject::FloatingHeight : 0.0f, 0};
    object->museumGrid = this;
    object->uniqueId = id;
    object->currentCoordinates = pivotTile;
    object->source = source;
    // Listed before the wait, so GenerateUniqueId sees this id as taken while the visuals are
    // still loading.
    gridObjectsList.push_back(object);

    const bool loaded = co_await object->LoadVisuals(objectId);
    object = handle.Get();
    if (!object)
        co_return;
    if (!loaded)
    {
        // The saved entry stays as it is: an object of an id this version does not know is not lost.
        DropObject(object);
        co_return;
    }
    // The rotation is set before GetCoordinates is read below, since the footprint turns with the
    // object.
    object->SetRotation(MuseumGridModel::NormalizeRotation(rotation));
    if (source == MuseumObjectSource::GRID && object->IsDecoration())
        if (auto decorations = GameServices::GetService<IDecorationItemModel>())
            decorations->SetUpConstruction(*object);
    // A decoration from the stash has been built before, and StashObject removed its data on the
    // way in. Marking it again under the new id lets CanStashSelectedObject accept it.
    if (isNew && source == MuseumObjectSource::INVENTORY && object->IsDecoration())
        if (auto decorations = GameServices::GetService<IDecorationItemModel>())
            decorations->SetInaugurated(id, objectId);
    std::optional<std::string> savedRoom = museumGridModel ? museumGridModel->GetObjectRoom(id) : std::nullopt;
    // A new object has no saved room yet and gets the current one.
    object->roomId = savedRoom.value_or(currentRoomId);

    const Footprint& footprint = object->GetCoordinates();
    // A selected object only hovers: its cells are not marked as taken until
    // TryPlaceSelectedObject does so.
    if (isSelected)
    {
        if (!IsPositionInBounds(pivotTile, footprint))
        {
            engine::Log::Error("Grid AddObject is out of bounds", "museum");
            DropObject(object);
            co_return;
        }
        // Where another object stands the new one would hide under it, out of the player's reach: it comes in on
        // the nearest cells where it fits (and stays where it is when none does).
        if (!IsPositionFree(pivotTile, footprint))
        {
            std::optional<Vector3Int> free;
            // Searches in square rings, nearest first: reach 1 tests the 8 cells around the start,
            // reach 2 the next 16. The first free pivot ends all three loops.
            for (int reach = 1; reach <= FreeCellReach && !free; ++reach)
                for (int dx = -reach; dx <= reach && !free; ++dx)
                    for (int dz = -reach; dz <= reach && !free; ++dz)
                    {
                        const Vector3Int pivot{pivotTile.x + dx, pivotTile.y, pivotTile.z + dz};
                        // The max test keeps only the ring's edge, as the inner cells were tried
                        // at a smaller reach. The bounds check comes before the free check and
                        // makes the tiles along the way.
                        if (std::max(std::abs(dx), std::abs(dz)) == reach && IsPositionInBounds(pivot, footprint) &&
                            IsPositionFree(pivot, footprint))
                            free = pivot;
                    }
            if (free)
            {
                pivotTile = *free;
                position = GetPositionByCoordinates(pivotTile.x, pivotTile.z);
                // Must be updated before TrySelectObject, which lights the tiles under
                // currentCoordinates.
                object->currentCoordinates = pivotTile;
            }
            IsPositionInBounds(pivotTile, footprint); // the tiles under the place it comes in at
        }
        // Selecting comes before SetPosition, which is passed the resulting hasObjectSelected.
        TrySelectObject(object, forceStashDisable);
        object->SetPosition(position, hasObjectSelected);
        co_return;
    }
    // Kept in a variable because the message below tells the two failures apart.
    const bool inBounds = IsPositionInBounds(pivotTile, footprint);
    if (!inBounds || !FitsAtLoad(pivotTile, footprint))
    {
        // Never lost: a saved object that does not stand on the open floor goes to the stash.
        engine::Log::Error(std::string(inBounds ? "Grid AddObject overlaps another object or a closed cell"
                                                : "Grid AddObject is out of bounds") +
                               ": " + objectId + " (" + id + ") at " + std::to_string(pivotTile.x) + ", " +
                               std::to_string(pivotTile.z) + " goes to the stash",
                           "museum");
        if (museumGridModel)
            museumGridModel->MoveObjectToInventorySave(objectId, id);
        DropObject(object);
        co_return;
    }
    // Marking the cells now makes the next saved object that overlaps them fail FitsAtLoad, so the
    // earlier entry in the save keeps the place.
    SetPositionAsOcupied(pivotTile, footprint);
    object->SetPosition(position, false);
}

// Takes an object out before it has been marked on any cell, so no cells are freed and no events
// go out. The selection is cleared if it pointed here, so that it does not outlive the object.
void MuseumGrid::DropObject(MuseumGridObject* object)
{
    std::erase(gridObjectsList, object);
    if (selectedObject == object)
    {
        selectedObject = nullptr;
        hasObjectSelected = false;
    }
    object->RemoveObject();
}

// Rooms have to be open by now: on closed cells FitsAtLoad fails and AddObject sends the objects
// to the stash.
engine::Task<void> MuseumGrid::SetMuseumObjects()
{
    gridObjectsList.clear();
    if (!museumGridModel)
        co_return;
    // A copy: loading may move an entry to the stash.
    const std::vector<GridObjectDataConfig> saved = museumGridModel->GetMuseumObjects();
    // Each load is awaited before the next begins, so cells are given out in the order of the
    // save.
    for (const GridObjectDataConfig& entry : saved)
        co_await AddObject(entry.objectId, entry.uniqueId, entry.positionCoordinate, entry.rotation, false,
                           MuseumObjectSource::GRID, false);
    // Objects of all rooms are loaded, so the ones outside the current room are hidden once at the
    // end.
    ShowObjectsOfCurrentRoom();
}

void MuseumGrid::TellSelection(MuseumSelectionState state)
{
    OnSelectionStateChanged.Invoke(state);
}

// Picks an object up. It refuses when one is already carried, so that one has to be placed,
// stashed or removed first.
bool MuseumGrid::TrySelectObject(MuseumGridObject* object, bool forceStashDisable)
{
    if (hasObjectSelected || !object)
        return false;
    selectedObject = object;
    // The cells are freed before the tiles light up; otherwise the object's own cells would count
    // as taken and its present place would show as blocked.
    if (object->source == MuseumObjectSource::GRID)
        FreePosition(object->currentCoordinates, object->GetCoordinates());
    ShowTilePositioningFeedbackUnder(object->currentCoordinates, object->GetCoordinates());
    hasObjectSelected = true;
    TellSelection({true, object->source == MuseumObjectSource::DECOR_SHOP, object->uniqueId, object->IsDecoration(),
                   forceStashDisable});
    RefreshVisitorSlots();
    return true;
}

// Puts the carried object down where it is, or changes nothing but perhaps adding tiles and
// returns false, leaving it selected. Callers keep their own pointer to the object, because
// success clears selectedObject.
bool MuseumGrid::TryPlaceSelectedObject()
{
    MuseumGridObject* object = selectedObject;
    if (!hasObjectSelected || !object)
        return false;
    const Vector3Int pivot = object->currentCoordinates;
    const Footprint& footprint = object->GetCoordinates();
    if (!IsPositionInBounds(pivot, footprint) || !IsPositionFree(pivot, footprint))
        return false;
    SetPositionAsOcupied(pivot, footprint);
    // The selection is cleared before the events below, so a listener to OnObjectPlaced finds
    // nothing selected and may pick up the next object.
    hasObjectSelected = false;
    selectedObject = nullptr;
    const std::string objectId = object->GetItemTypeId();
    object->roomId = currentRoomId;
    // The source decides how the save changes: a GRID object has its entry updated, the others are
    // added by the call for where they came from. Without a model the object still stands on the
    // grid but is not recorded.
    if (museumGridModel)
        switch (object->source)
        {
        case MuseumObjectSource::GRID:
            museumGridModel->UpdateObjectPosition(objectId, object->uniqueId, pivot, object->rotation, currentRoomId);
            break;
        case MuseumObjectSource::INVENTORY:
            museumGridModel->AddObjectFromInventory(objectId, object->uniqueId, pivot, object->rotation, currentRoomId);
            // An exhibit coming back from the stash changes the income, just as StashObject
            // recalculates when one leaves.
            if (!object->IsDecoration())
                RecalculateIncome();
            break;
        case MuseumObjectSource::DECOR_SHOP:
            museumGridModel->AddObjectFromDecorationShop(objectId, object->uniqueId, pivot, object->rotation,
                                                         currentRoomId);
            break;
        case MuseumObjectSource::COLLECTION_REWARD:
            museumGridModel->AddObjectFromCollectionReward(objectId, object->uniqueId, pivot, object->rotation,
                                                           currentRoomId);
            break;
        }
    OnObjectPlaced.Invoke(objectId);
    // The default state tells listeners that nothing is selected any more.
    TellSelection({});
    RefreshVisitorSlots();
    return true;
}

bool MuseumGrid::PlaceSelectedObject()
{
    if (!inCustomizationMode)
        return false;
    // Held here because TryPlaceSelectedObject clears selectedObject before the object is told it
    // is no longer selected.
    MuseumGridObject* object = selectedObject;
    if (!TryPlaceSelectedObject())
        return false;
    object->SetObjectSelection(false);
    return true;
}

void MuseumGrid::RotateObject()
{
    MuseumGridObject* object = selectedObject;
    if (!hasObjectSelected || !object)
        return;
    // Cleared with the old footprint, before the turn: afterwards, tiles that only the old shape
    // covered would stay lit.
    CleanTilePositioningFeedback(object->currentCoordinates, object->GetCoordinates());
    object->RotateClockwise();
    const Footprint& footprint = object->GetCoordinates();
    if (!IsPositionInBounds(object->currentCoordinates, footprint))
    {
        // A turn near the edge can push cells outside the grid, so the object is moved inwards.
        // The new place may be taken; the tiles then show it as blocked and placing refuses it.
        const Vector3Int pivot = FindPositionPivotInbounds(object->currentCoordinates, footprint);
        IsPositionInBounds(pivot, footprint); // the tiles under the new place
        object->SetPosition(GetPositionByCoordinates(pivot.x, pivot.z), true);
        object->currentCoordinates = pivot;
    }
    ShowTilePositioningFeedbackUnder(object->currentCoordinates, footprint);
}

bool MuseumGrid::CanStashSelectedObject() const
{
    const MuseumGridObject* object = selectedObject;
    if (!hasObjectSelected || !object)
        return false;
    // Anything that is not a decoration can always be stashed; the checks below are for
    // decorations only.
    if (!object->IsDecoration())
        return true;
    // A decoration just bought or won has never been put down: nothing of it is built yet.
    if (object->source == MuseumObjectSource::DECOR_SHOP || object->source == MuseumObjectSource::COLLECTION_REWARD)
        return false;
    auto decorations = GameServices::GetService<IDecorationItemModel>();
    // Without the decoration service there is nothing to ask, so stashing is allowed.
    return !decorations || decorations->IsInaugurated(object->uniqueId);
}

void MuseumGrid::StashObject()
{
    MuseumGridObject* object = selectedObject;
    if (!object || !CanStashSelectedObject())
        return;
    const std::string objectId = object->GetItemTypeId();
    // An object just taken out of the stash is left out here: the model is only told of it by
    // AddObjectFromInventory, when it is put down.
    if ((object->source == MuseumObjectSource::COLLECTION_REWARD || object->source == MuseumObjectSource::GRID) &&
        museumGridModel)
        museumGridModel->MoveObjectToInventorySave(objectId, object->uniqueId);
    if (object->IsDecoration())
    {
        if (auto decorations = GameServices::GetService<IDecorationItemModel>())
            decorations->RemoveDecorationData(object->uniqueId);
    }
    else
        RecalculateIncome();
    // This clears selectedObject, so the last step uses the local pointer. The cells need no
    // freeing, as TrySelectObject did that.
    TakeSelectedOffGrid();
    object->StashObject();
}

// Takes the object away without touching the save; EndSelection settles where it is kept before
// calling this.
void MuseumGrid::RemoveObjectFromGrid()
{
    if (MuseumGridObject* object = TakeSelectedOffGrid())
        object->RemoveObject();
}

// Undoes the grid's side of a selection and hands the object back still alive. The caller must
// then stash or remove it, since the grid no longer lists it.
MuseumGridObject* MuseumGrid::TakeSelectedOffGrid()
{
    MuseumGridObject* object = selectedObject;
    if (!object)
        return nullptr;
    std::erase(gridObjectsList, object);
    CleanTilePositioningFeedback(object->currentCoordinates, object->GetCoordinates());
    TellSelection({});
    hasObjectSelected = false;
    selectedObject = nullptr;
    RefreshVisitorSlots();
    OnObjectRemoved.Invoke(object->uniqueId);
    return object;
}

// Leaves nothing selected. It tries the present place, then for a GRID object the saved one, and
// finally takes the object off the grid.
void MuseumGrid::EndSelection()
{
    MuseumGridObject* object = selectedObject;
    if (!hasObjectSelected || !object || TryPlaceSelectedObject())
    {
        // Reached both with nothing selected and after a successful placement; only in the second
        // case is there an object to deselect.
        if (object && !hasObjectSelected)
            object->SetObjectSelection(false);
        return;
    }
    // An INVENTORY object matches neither branch, so it is taken off the grid with no save call
    // made for it.
    if (object->source == MuseumObjectSource::GRID && museumGridModel)
    {
        for (const GridObjectDataConfig& saved : museumGridModel->GetMuseumObjects())
            if (saved.uniqueId == object->uniqueId)
            {
                CleanTilePositioningFeedback(object->currentCoordinates, object->GetCoordinates());
                // At most four turns, so the loop ends even if the saved rotation never matches.
                for (int turn = 0; turn < 4 && object->rotation != saved.rotation; ++turn)
                    object->RotateClockwise();
                object->currentCoordinates = saved.positionCoordinate;
                object->SetPosition(GetPositionByCoordinates(saved.positionCoordinate.x, saved.positionCoordinate.z),
                                    true);
                break;
            }
        // The second try runs the same checks as the first, now at the saved place, and writes the
        // position through the model.
        if (TryPlaceSelectedObject())
        {
            object->SetObjectSelection(false);
            return;
        }
        // Its place is taken (it should not be): it goes to the stash rather than stand nowhere.
        museumGridModel->MoveObjectToInventorySave(object->GetItemTypeId(), object->uniqueId);
    }
    else if (object->source == MuseumObjectSource::DECOR_SHOP || object->source == MuseumObjectSource::COLLECTION_REWARD)
    {
        // Won or bought, so kept: into the stash (the shop charges a bought one that it keeps this way).
        if (auto* stash = MuseumInventoryManager::Instance())
            stash->AddToInventory(object->GetItemTypeId());
        else
            SaveManager::museumInventorySaveData.AddObject(object->GetItemTypeId());
    }
    engine::Log::Warning("[MuseumGrid] " + object->GetItemTypeId() + " did not fit when edit mode closed", "museum");
    RemoveObjectFromGrid();
}

// Moves the carried object over the grid. Only the grid's edge stops it; taken cells are allowed
// and show as blocked. currentCoordinates, which placing reads, is not written in this method.
bool MuseumGrid::MoveObject(Vector3Int lastTile, Vector3Int newTile, MuseumGridObject* object)
{
    if (!object)
        return false;
    const Footprint& footprint = object->GetCoordinates();
    if (!IsPositionInBounds(newTile, footprint))
        return false;
    // The old tiles are cleared before the new ones light up, because the two footprints often
    // overlap and the shared tiles would go dark in the other order.
    CleanTilePositioningFeedback(lastTile, footprint);
    ShowTilePositioningFeedbackUnder(newTile, footprint);
    object->SetPosition(GetPositionByCoordinates(newTile.x, newTile.z), true);
    return true;
}

} // namespace Cretavale::Museum
