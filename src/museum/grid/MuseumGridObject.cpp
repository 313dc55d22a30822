/*
 * Runs one object on the grid, from loading its look to its destruction. LoadVisuals has to
 * succeed before the footprint and the turns work, because both come from the loaded grid object
 * config. Pointer events end up in the touch and drag methods, which ask the grid to select, place
 * or move the object and change their own state by its answer. The root follows the grid's
 * position, while the child transform carries the look and moves up and down. The camera is locked
 * while a selected object is pressed or dragged.
 */
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/DecorationPointsObjectIndicator.h"
#include "museum/grid/MuseumGridObjectRewardBalloon.h"

#include "camera/CameraController.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/GameServices.h"
#include "framework/addressable-load-helper/AddressableHelperObject.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "museum/grid/MuseumGridTile.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Museum
{

using engine::GameObject;
using ServiceLocator::GameServices;

// The id is taken by value because the coroutine uses it after the await, when a caller's string
// might be gone. A false result can leave the object half set up: objectConfig is already set when
// the template fails to load, and configInstance too when the look lacks its grid object config.
engine::Task<bool> MuseumGridObject::LoadVisuals(std::string objectId)
{
    auto cache = GameServices::GetService<Museum::MuseumObjectConfigCache>();
    std::shared_ptr<MuseumObjectConfig> config;
    if (!cache || !cache->TryGetConfig(objectId, config))
    {
        engine::Log::Error("[MuseumGridObject] The museum catalogue has no object " + objectId, "museum");
        co_return false;
    }
    objectConfig = config;
    // The look is created under the carried child, so it rises and sinks with it while the root
    // stays at floor height.
    std::shared_ptr<GameObject> instance = co_await Utility::AddressableLoadHelper::AddressableHelperObject::InstantiateTask(
        config->ObjectPrefab().RuntimeKey(), &objectTransform->gameObject());
    if (!instance)
    {
        engine::Log::Error("[MuseumGridObject] The look of " + objectId + " did not load", "museum");
        co_return false;
    }
    configInstance = instance.get();
    gridObjectConfig = configInstance->GetComponent<MuseumGridObjectConfig>();
    if (!gridObjectConfig)
    {
        engine::Log::Error("[MuseumGridObject] The look of " + objectId + " has no grid object config", "museum");
        co_return false;
    }
    gridObjectConfig->Init(config);
    decorationPointsIndicator = DecorationPointsObjectIndicator::Create(gameObject(), config->Dimensions().y);
    if (!config->IsDecorationItem())
        MuseumGridObjectRewardBalloonGroup::Create(gameObject(), objectId, config->Dimensions().y, museumGrid);
    // The event names the dinosaur it concerns, so an object refreshes only for its own type. The
    // handler captures this, which is why the subscription is kept in a member of the object.
    if (!config->IsDecorationItem())
        dinoSlots_ = Catalogue::DinossaurFossilManager::Instance()->OnDinossaurSlotsUpdate.Subscribe(
            [this](int32_t, const std::string& name)
            {
                if (name == GetItemTypeId())
                    UpdateObject();
            });
    co_return true;
}

bool MuseumGridObject::IsDecoration() const
{
    return objectConfig && objectConfig->IsDecorationItem();
}

void MuseumGridObject::ShowDecorationPointsBalloon(DecorationPointCategory selectedCategory)
{
    if (!decorationPointsIndicator)
        return;
    if (IsDecoration())
    {
        auto decorations = ServiceLocator::GameServices::GetService<IDecorationItemModel>();
        // An unfinished decoration leaves the badge untouched; with no decoration service to ask,
        // the badge is hidden.
        if (!decorations || decorations->IsInaugurated(uniqueId))
            decorationPointsIndicator->Hide();
        return;
    }
    if (selectedCategory != DecorationPointCategory::STAR || !objectConfig)
    {
        decorationPointsIndicator->Hide();
        return;
    }
    const auto rarity = Catalogue::DinossaurFossilManager::Instance()->GetDinossaurRarity(objectConfig->ObjectName());
    const auto& stars = Catalogue::DinossaurFossilManager::RarityToStars;
    const auto found = stars.find(rarity);
    // A rarity absent from the table shows 0 stars.
    decorationPointsIndicator->Show(DecorationPointCategory::STAR, found != stars.end() ? found->second : 0);
}

// Falls back to the catalogue entry while the look is not loaded, and to an empty string when
// there is neither.
std::string MuseumGridObject::GetItemTypeId() const
{
    return gridObjectConfig ? gridObjectConfig->GetId() : (objectConfig ? objectConfig->Id() : std::string());
}

const std::vector<Vector3Int>& MuseumGridObject::GetCoordinates()
{
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<Vector3Int> none;
    return gridObjectConfig ? gridObjectConfig->GetCoordinates() : none;
}

void MuseumGridObject::SetVisibilityByRoomId(const std::string& currentRoomId)
{
    gameObject().SetActive(roomId == currentRoomId);
}

void MuseumGridObject::UpdateObject()
{
    // Does nothing for an object without a dinosaur slot or whose look has not loaded.
    if (gridObjectConfig && gridObjectConfig->dinoSlot)
        gridObjectConfig->dinoSlot->UpdateDinossaur();
}

void MuseumGridObject::LockCamera(bool locked)
{
    if (museumGrid && museumGrid->cameraController)
        museumGrid->cameraController->SetCameraLock(locked);
}

void MuseumGridObject::OnTouchObject()
{
    // A click that arrives during a drag is ignored, so dragging an object does not also put it
    // down.
    if (isDragging || !museumGrid)
        return;
    if (museumGrid->InCustomizationMode())
    {
        // A second tap on the selected object puts it down. For any other, the grid decides first,
        // and the object is lifted only if the grid accepts the selection.
        if (isSelected)
            museumGrid->PlaceSelectedObject();
        else if (museumGrid->TrySelectObject(this, false))
            SetObjectSelection(true);
    }
    else if (!IsDecoration() && !MuseumGridObjectRewardBalloonGroup::inFirstPerson)
    {
        // Outside edit mode a dinosaur opens its details, with the camera coming to it.
        const engine::Vector3 at = gameObject().transform().position();
        if (museumGrid->cameraController)
            museumGrid->cameraController->SmoothPanToCenterObject(at, DetailsPanSeconds, nullptr);
        if (auto details = ServiceLocator::GameServices::GetService<IMuseumDinoDetails>())
            details->OpenDinoInfo(GetItemTypeId(), at);
    }
}

void MuseumGridObject::OnStartDrag()
{
    isDragging = true;
    // Dragging an unselected object moves nothing, so the camera is left free.
    if (isSelected)
        LockCamera(true);
}

void MuseumGridObject::OnFinishDrag()
{
    isDragging = false;
    // Unlocks whatever the selection state, so a selection that ended in mid-drag leaves no lock
    // behind.
    LockCamera(false);
}

void MuseumGridObject::OnDragTo(engine::Vector2 screenPoint)
{
    if (!isSelected || !museumGrid)
        return;
    engine::Camera* camera = museumGrid->cam ? museumGrid->cam : engine::Camera::main();
    if (!camera)
        return;
    // The mask limits the ray to floor tiles, so the carried object itself does not block the
    // search unless it is on that layer.
    auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint),
                                        MuseumGrid::RayLength,
                                        engine::LayerMask::GetMask({MuseumGridTile::Layer}));
    if (!hit)
        return;
    auto* tile = hit->gameObject()->GetComponent<MuseumGridTile>();
    // Tiles of other rooms are refused, and the tile already under the pivot needs no work, though
    // drag events keep coming while the pointer stays on it.
    if (!tile || tile->roomId != roomId || tile->coordinates == currentCoordinates)
        return;
    // The coordinates advance only when the grid accepts the move, so the next call still names
    // the cell the object really left from.
    if (museumGrid->MoveObject(currentCoordinates, tile->coordinates, this))
        currentCoordinates = tile->coordinates;
}

void MuseumGridObject::OnPointerClick(engine::ui::PointerEventData&)
{
    OnTouchObject();
}

void MuseumGridObject::OnPointerDown(engine::ui::PointerEventData&)
{
    // Held still from the press, so the camera does not pan before the drag begins.
    if (isSelected && museumGrid && museumGrid->InCustomizationMode())
        LockCamera(true);
}

void MuseumGridObject::OnPointerUp(engine::ui::PointerEventData&)
{
    // Releases the lock taken at the press when no drag followed; after a drag, OnFinishDrag does
    // it.
    if (!isDragging)
        LockCamera(false);
}

void MuseumGridObject::OnBeginDrag(engine::ui::PointerEventData&)
{
    OnStartDrag();
}

void MuseumGridObject::OnDrag(engine::ui::PointerEventData& eventData)
{
    OnDragTo(eventData.position);
}

void MuseumGridObject::OnEndDrag(engine::ui::PointerEventData&)
{
    OnFinishDrag();
}

// Turns only a selected object in edit mode that is not being dragged. The remainder wraps the
// last quarter: 270 + 90 = 360, which becomes 0.
void MuseumGridObject::RotateClockwise()
{
    if (!museumGrid || !museumGrid->InCustomizationMode() || !isSelected || isDragging || !gridObjectConfig)
        return;
    rotation = (rotation + 90) % 360;
    gridObjectConfig->Rotate(true, rotation, 0.3f);
}

// Adding 270 equals a quarter turn back without going below zero: from 0 it gives 270, and from 90
// it gives 360, so 0.
void MuseumGridObject::RotateCounterClockwise()
{
    if (!museumGrid || !museumGrid->InCustomizationMode() || !isSelected || isDragging || !gridObjectConfig)
        return;
    // Kept in 0..270 (earlier versions stored -90 and so on; the grid model reads both).
    rotation = (rotation + 270) % 360;
    gridObjectConfig->Rotate(false, rotation, 0.3f);
}

// Steps up from the current turn, so 0 to 180 takes two quarter turns, and a target at or below
// the current turn changes nothing. The target should be one of 0, 90, 180 or 270: 100 would end
// at 180.
void MuseumGridObject::SetRotation(int32_t target)
{
    if (!gridObjectConfig)
        return;
    while (rotation < target)
    {
        rotation = (rotation + 90) % 360;
        gridObjectConfig->Rotate(true, rotation, 0);
        // The turn has wrapped to 0. Without this stop, a target of 360 would never be reached and
        // the loop would go on for ever.
        if (rotation == 0)
            break;
    }
}

void MuseumGridObject::SetPosition(engine::Vector3 position, bool selected)
{
    auto& t = gameObject().transform();
    // Takes only x and z from the grid; the root keeps its height, because floating is done on the
    // child.
    t.SetPosition({position.x, t.position().y, position.z});
    SetFloating(selected, selected != isSelected);
    isSelected = selected;
}

void MuseumGridObject::SetFloating(bool isFloating, bool shouldPlayPlacementVfxAndSfx)
{
    if (!objectTransform)
        return;
    // A running lift or drop is ended first, otherwise two tweens would pull the same transform to
    // different heights. The new one starts from wherever the child is now.
    engine::Tweens::Kill(objectTransform);
    engine::Vector3 end = objectTransform->localPosition;
    end.y = isFloating ? FloatingHeight : 0;
    if (isFloating)
        engine::Tweens::LocalMoveTo(*objectTransform, end, animationCarryUpDuration).SetEase(engine::Ease::OutBack);
    else
        engine::Tweens::LocalMoveTo(*objectTransform, end, animationPlaceDownDuration).SetEase(engine::Ease::OutBounce);
}

// Each action has two event names, one for decorations and one for dinosaurs, and the parameter
// name follows the same choice.
void MuseumGridObject::SendAnalytics(const char* decorationEvent, const char* dinoEvent) const
{
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    const bool decoration = IsDecoration();
    analytics->SendEvent(decoration ? decorationEvent : dinoEvent,
                         {QuillGames::AnalyticsParameter(decoration ? "decoration_name" : "dino_name", GetItemTypeId())});
}

void MuseumGridObject::SetObjectSelection(bool shouldSelect)
{
    if (shouldSelect)
        SendAnalytics("museum_item_held", "museum_dino_held");
    else
        SendAnalytics("museum_item_placed", "museum_dino_placed");
    SetFloating(shouldSelect, true);
    // Read before source is reset below, as the construction step depends on where the object came
    // from.
    const bool fromPurchase = source == MuseumObjectSource::DECOR_SHOP || source == MuseumObjectSource::COLLECTION_REWARD;
    isSelected = shouldSelect;
    if (!shouldSelect)
    {
        // Only a decoration fresh from the shop or a collection reward starts construction when
        // put down; a dinosaur never does here.
        if (fromPurchase && IsDecoration())
            if (auto decorations = GameServices::GetService<IDecorationItemModel>())
                decorations->SetUpConstruction(*this);
        // From now on the object counts as standing on the grid, so picking it up and putting it
        // down again does not start construction a second time.
        source = MuseumObjectSource::GRID;
    }
}

// The event goes out first, while the object can still give its type id. Neither the stash nor the
// saved grid is written here.
void MuseumGridObject::StashObject()
{
    SendAnalytics("museum_item_stashed", "museum_dino_stashed");
    RemoveObject();
}

void MuseumGridObject::RemoveObject()
{
    // Destroys the game object only; this does not take it off the grid's list or out of the save.
    GameObject::Destroy(&gameObject());
}

void MuseumGridObject::RegisterPrefab()
{
    // A template already registered under this name is kept, so repeated calls are harmless.
    if (engine::Prefabs::Has(PrefabName))
        return;
    engine::Prefabs::Register(PrefabName, [](GameObject* parent)
    {
        GameObject* root = GameObject::Create("MuseumGridObject", parent);
        GameObject* carried = GameObject::Create("Object", root);
        // The link to the carried child is set at creation, before LoadVisuals needs it as the
        // parent of the look.
        root->AddComponent<MuseumGridObject>()->objectTransform = &carried->transform();
        return root;
    });
}

} // namespace Cretavale::Museum
