/*
 * Switches the museum scene between viewing, editing and the first-person walk, and passes each
 * switch on to the panel, grid, camera, rooms and safes. Edit mode is one flag that
 * ApplyCustomizationMode pushes to the parts that depend on it; OnMuseumEditModeToggled then tells
 * other listeners. New objects end in the grid's AddNewObjectToGrid, and the shop and reward paths
 * turn edit mode on first. The walk goes through SetFirstPersonMode, SetFirstPersonUI,
 * RemoveFirstPersonUI and ShowThirdPersonUI in that order, the last three called by the
 * first-person panel. Awake registers services that OnDestroy takes back.
 */
#include "museum/scene/MuseumController.h"

#include "back-key/IBackKeyService.h"
#include "camera/CameraController.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/decorations/DecorationPointsService.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumGridObjectRewardBalloon.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/safe/IncomeManager.h"
#include "museum/safe/MuseumSafe.h"
#include "museum/scene/FirstPersonPanel.h"
#include "museum/scene/MuseumPanel.h"
#include "museum/walk/AvatarController.h"
#include "screens/SceneLoader.h"
#include "services/analytics/IAnalytics.h"
#include "widgets/MuseumSeams.h"

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{

// The controller's edit mode as the pedestals' effects follow it.
class ControllerEditMode final : public Pedestals::IMuseumEditMode
{
public:
    explicit ControllerEditMode(MuseumController* controller) : controller_(controller) {}
    bool InCustomizationMode() const override
    {
        // The handle is resolved on each call because the service is shared and may outlive the
        // controller; without a controller the answer is false.
        const MuseumController* controller = controller_.Get();
        return controller && controller->InCustomizationMode();
    }
    engine::Event<bool>& OnMuseumEditModeToggled() override
    {
        MuseumController* controller = controller_.Get();
        return controller ? controller->OnMuseumEditModeToggled : unused_;
    }

private:
    engine::Handle<MuseumController> controller_;
    // Returned when the controller is gone, since the method must return a reference. Nothing here
    // invokes it, so subscribing to it has no effect.
    engine::Event<bool> unused_;
};

// Lets widgets reset the museum through the service locator without holding the controller. It
// does nothing once the handle is empty.
class ControllerScreenState final : public Widgets::IMuseumScreenState
{
public:
    explicit ControllerScreenState(MuseumController* controller) : controller_(controller) {}
    void SetMuseumToDefaultScreenState() override
    {
        if (MuseumController* controller = controller_.Get())
            controller->SetMuseumToDefaultScreenState();
    }

private:
    engine::Handle<MuseumController> controller_;
};

// Removes a service only if it is still the one this controller registered. If another controller
// has registered its own in the meantime, that one stays.
template <class Interface> void Deregister(const std::shared_ptr<void>& registered)
{
    if (registered && GameServices::GetService<Interface>() == registered)
        GameServices::DeregisterService<Interface>();
}

void SetPoseAlerts(bool visible)
{
    if (auto poses = GameServices::GetService<Cosmetics::PoseService>())
        poses->SetPoseAlertVisibility(visible);
}

} // namespace

void MuseumController::Awake()
{
    // The concrete pointer is kept in a local because the decoration points need it below; the
    // member keeps the registration so that OnDestroy can compare it.
    auto editMode = std::make_shared<ControllerEditMode>(this);
    editMode_ = editMode;
    GameServices::RegisterService<Pedestals::IMuseumEditMode>(editMode);
    auto screenState = std::make_shared<ControllerScreenState>(this);
    screenState_ = screenState;
    GameServices::RegisterService<Widgets::IMuseumScreenState>(screenState);

    // References already set are kept, and the shared instances only fill the gaps. This must come
    // before the registrations below, which skip whatever is null.
    if (!museumRoomController)
        museumRoomController = MuseumRoomController::Instance();
    if (!museumGrid)
        museumGrid = MuseumGrid::Instance();
    if (!museumGridModel)
        museumGridModel = MuseumGridModel::Instance();
    if (avatarController)
        avatarController->SetWalking(false);
    // OnDestroy goes through this handle rather than the raw pointer, because the grid may be
    // destroyed before the controller.
    gridHandle_ = engine::Handle<MuseumGrid>(museumGrid);
    // The decoration points follow this scene's grid, rooms and edit mode.
    if (auto points = GameServices::GetService<IDecorationPointsService>())
    {
        if (museumGrid)
            points->RegisterToMuseumGridEvents(*museumGrid);
        if (museumRoomController)
            points->RegisterToRoomChangeEvent(*museumRoomController);
        points->RegisterToEditModeToggleEvent(*editMode);
    }
    if (museumGrid)
        selection_ = museumGrid->OnSelectionStateChanged.Subscribe([this](const MuseumSelectionState& state)
                                                                   { OnObjectSelectionStateChange(state); });
    // The loading screen waits for the rooms, the grid and the saved objects.
    if (museumRoomController)
    {
        // The host is set before Init starts, so the room controller already knows it while
        // loading.
        museumRoomController->host = this;
        SceneLoader::AddLoadTask(museumRoomController->Init());
    }
}

void MuseumController::Start()
{
    if (auto income = GameServices::GetService<Cosmetics::IMuseumIncome>())
        income->RecalculateIncome();
    // Brings the parts in line with the initial value of inCustomizationMode, without raising the
    // toggle event.
    ApplyCustomizationMode();
    for (MuseumSafe* safe : museumSafes)
        safe->TryShowOnboarding();
}

void MuseumController::TellSafesFirstPerson(bool inFirstPerson)
{
    // Collecting waits while the player walks.
    if (auto income = GameServices::GetService<IncomeManager>())
        income->BlockMuseumSafePopup(inFirstPerson);
    for (MuseumSafe* safe : museumSafes)
        safe->OnFirstPersonModeChange(inFirstPerson);
    // This flag is static and shared by the balloon groups, which is why OnDestroy has to reset
    // it: it would otherwise carry over into the next scene.
    MuseumGridObjectRewardBalloonGroup::inFirstPerson = inFirstPerson;
}

void MuseumController::OnDestroy()
{
    MuseumGridObjectRewardBalloonGroup::inFirstPerson = false;
    // A selection still held goes back soundly (a bought decoration is never lost with the scene).
    if (MuseumGrid* grid = gridHandle_.Get(); grid && inCustomizationMode)
        grid->EndSelection();
    // The registered callback captures this, so it must be gone before the controller is.
    if (backKeyRegistered_)
        if (auto backKey = GameServices::GetService<BackKey::IBackKeyService>())
            backKey->UnregisterEvent(this);
    backKeyRegistered_ = false;
    // Gives back a camera lock still held by an unfinished drag.
    OnDragEvent(false);
    Deregister<Pedestals::IMuseumEditMode>(editMode_);
    Deregister<Widgets::IMuseumScreenState>(screenState_);
    // Cleared only if it still points here, so another controller's claim on the rooms is left
    // alone.
    if (museumRoomController && museumRoomController->host == this)
        museumRoomController->host = nullptr;
}

// ---- edit mode ----

void MuseumController::ApplyCustomizationMode()
{
    // Reads the flag rather than taking a parameter, so callers must set inCustomizationMode
    // first. Calling it again with the same value registers nothing twice.
    const bool on = inCustomizationMode;
    if (museumPanel)
        museumPanel->SetCustomizationMode(on);
    if (museumGrid)
        museumGrid->SetCustomizationMode(on);
    if (cameraController)
        cameraController->ShowVisitorLayer(!on);
    SetPoseAlerts(!on);
    for (MuseumSafe* safe : museumSafes)
        safe->OnCustomizationModeChange(on);
    auto backKey = GameServices::GetService<BackKey::IBackKeyService>();
    // While editing, the back key leaves edit mode. The flag is set only after a real
    // registration, so if the service was absent, a later call tries again.
    if (on && !backKeyRegistered_ && backKey)
    {
        backKey->RegisterEvent(this, [this] { ToggleCustomizationMode(); }, false, BackKeyPause, false);
        backKeyRegistered_ = true;
    }
    else if (!on && backKeyRegistered_)
    {
        if (backKey)
            backKey->UnregisterEvent(this);
        backKeyRegistered_ = false;
    }
}

void MuseumController::LeaveCustomizationMode(bool raiseEvent)
{
    // The selection ends while the grid is still in edit mode; ApplyCustomizationMode switches the
    // grid only afterwards.
    if (museumGrid)
        museumGrid->EndSelection();
    inCustomizationMode = false;
    ApplyCustomizationMode();
    if (raiseEvent)
        OnMuseumEditModeToggled.Invoke(false);
}

// There is no check for an unchanged state: setting true twice raises the event twice, so
// listeners must cope with repeats.
void MuseumController::SetCustomizationMode(bool state)
{
    if (!state)
    {
        LeaveCustomizationMode(true);
        return;
    }
    inCustomizationMode = true;
    ApplyCustomizationMode();
    OnMuseumEditModeToggled.Invoke(true);
}

void MuseumController::ToggleCustomizationMode()
{
    SetCustomizationMode(!inCustomizationMode);
}

void MuseumController::SetMuseumToDefaultScreenState()
{
    SetCustomizationMode(false);
    if (museumPanel)
        museumPanel->SetMuseumToDefaultState();
}

void MuseumController::StartUpgradeAnimation()
{
    // The action buttons are cleared before edit mode ends, and the panel is hidden last. It stays
    // hidden until FinishUpgradeAnimation, which does not bring edit mode back.
    if (museumPanel)
        museumPanel->SetCustomizationActionMode(false, false, false);
    SetCustomizationMode(false);
    if (museumPanel)
        museumPanel->SetVisible(false);
}

void MuseumController::FinishUpgradeAnimation()
{
    if (museumPanel)
        museumPanel->SetVisible(true);
}

void MuseumController::OnDragEvent(bool state)
{
    if (!cameraController)
        return;
    // A negative key means no lock is held. The calls true, true, false therefore take one lock
    // and release it once; this relies on LockCamera returning keys of zero or more.
    if (state && dragLockKey_ < 0)
        dragLockKey_ = cameraController->LockCamera();
    else if (!state && dragLockKey_ >= 0)
    {
        cameraController->UnlockCamera(dragLockKey_);
        dragLockKey_ = -1;
    }
}

void MuseumController::OnObjectSelectionStateChange(const MuseumSelectionState& state)
{
    if (!museumPanel)
        return;
    // A decoration still to be built (or never put down) can never be stored.
    const bool stashLocked = state.forceStashDisable || (state.isSelected && museumGrid && !museumGrid->CanStashSelectedObject());
    museumPanel->SetCustomizationActionMode(state.isSelected, state.isFromDecorationShop, stashLocked);
}

// ---- the add paths ----

void MuseumController::SendAnalytics(const std::string& name, const std::string& parameter,
                                     const std::string& value) const
{
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, {QuillGames::AnalyticsParameter(parameter, value)});
}

engine::Task<void> MuseumController::TryAddNewFossilFromLab(std::string fossilId)
{
    // The player's first and only dinosaur must go onto the floor: the stash is not offered.
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    // Counts the new fossil too, so it must already be unlocked when this runs. One unlocked dino
    // locks the stash, two do not.
    const bool forceStashDisable = inventory && inventory->GetAllUnlockedDinos().size() == 1;
    co_await TryAddRewardObject(std::move(fossilId), false, MuseumObjectSource::INVENTORY, forceStashDisable);
}

engine::Task<void> MuseumController::AddNewDecorationFromDecorationShop(std::string itemId)
{
    // Raises the toggle event even when edit mode is already on.
    SetCustomizationMode(true);
    if (museumGrid)
        co_await museumGrid->AddNewObjectToGrid(std::move(itemId), MuseumObjectSource::DECOR_SHOP, false);
}

void MuseumController::TryAddCollectionDecoration(std::string decorationId)
{
    // Returns without waiting for the placement, so callers cannot tell from here whether the
    // object was added.
    TryAddRewardObject(std::move(decorationId), true, MuseumObjectSource::COLLECTION_REWARD, false).Forget();
}

engine::Task<void> MuseumController::TryAddRewardObject(std::string objectId, bool isDecoration,
                                                        MuseumObjectSource objectSource, bool forceStashDisable)
{
    // A missing grid or model is handled like a reached limit: the feedback is shown and the
    // object is not added.
    if (!museumGrid || !museumGridModel || !museumGridModel->HasAvailableLimitToAddObject(isDecoration))
    {
        if (museumPanel)
        {
            museumPanel->ShowLimitReachedFeedback(isDecoration);
            museumPanel->SetMuseumToDefaultState();
        }
        co_return;
    }
    if (cameraController && museumRoomController)
        cameraController->WarpToCenter(museumRoomController->GetRoomCenterPosition());
    // Edit mode comes first and the action buttons second, both before the await, so they are
    // already set while the grid is still adding the object.
    SetCustomizationMode(true);
    if (museumPanel)
        museumPanel->SetCustomizationActionMode(true, false, forceStashDisable);
    co_await museumGrid->AddNewObjectToGrid(std::move(objectId), objectSource, forceStashDisable);
}

engine::Task<void> MuseumController::AddInventoryItem(std::string objectId, bool isDecoration)
{
    // Sent before objectId is moved into the grid call, as its content cannot be relied on
    // afterwards. Unlike TryAddRewardObject, this path neither checks the limit nor turns edit
    // mode on, so that is left to the caller.
    SendAnalytics(isDecoration ? "museum_item_add_from_inventory" : "museum_dino_add_from_inventory",
                  isDecoration ? "decoration_name" : "dino_name", objectId);
    if (museumGrid)
        co_await museumGrid->AddNewObjectToGrid(std::move(objectId), MuseumObjectSource::INVENTORY, false);
}

// Checks the catalogue, then the limit, then the space, and stops at the first failure, so the
// player sees at most one message. It only answers the question and reserves nothing.
bool MuseumController::CanPlaceObjectInMuseum(const std::string& itemId)
{
    auto cache = GameServices::GetService<MuseumObjectConfigCache>();
    std::shared_ptr<MuseumObjectConfig> config;
    if (!cache || !cache->TryGetConfig(itemId, config) || !config)
    {
        engine::Log::Error("[MuseumController] The museum catalogue has no " + itemId, "museum");
        return false;
    }
    if (!museumGridModel || !museumGridModel->HasAvailableLimitToAddObject(config->IsDecorationItem()))
    {
        if (museumPanel)
            museumPanel->ShowLimitReachedFeedback(config->IsDecorationItem());
        return false;
    }
    // Only the footprint matters: dimensions of 2 x 1 x 3 ask for 2 by 3 cells, and the height is
    // ignored.
    const Vector3Int d = config->Dimensions();
    if (HasSpaceForObject({d.x, d.z}))
        return true;
    if (museumPanel)
        museumPanel->ShowNotEnoughGridSpaceFeedback();
    return false;
}

bool MuseumController::HasSpaceForObject(Vector2Int dimensions) const
{
    return museumGrid && museumGrid->HasFreeSpace(dimensions);
}

// ---- relays ----

void MuseumController::PlaceObject()
{
    if (museumGrid)
        museumGrid->PlaceSelectedObject();
}

void MuseumController::RotateObject()
{
    if (museumGrid)
        museumGrid->RotateObject();
}

void MuseumController::StashObject()
{
    if (museumGrid)
        museumGrid->StashObject();
}

void MuseumController::RemoveObject()
{
    if (museumGrid)
        museumGrid->RemoveObjectFromGrid();
}

void MuseumController::BuyRoomUpgrade(bool force)
{
    if (!museumRoomController)
        return;
    if (force)
        museumRoomController->UpgradeMuseum(true);
    else
        museumRoomController->BuyNextRoom();
}

void MuseumController::ChangeRoom()
{
    // The avatar moves even outside the walk, so it already stands in the new room; the flash is
    // for the walk only.
    MoveAvatarToSpawn();
    if (inFirstPersonMode && firstPersonPanel)
        firstPersonPanel->ShowChangeRoomAnimation();
}

void MuseumController::UpdateFossilSlots()
{
    // Goes through the whole object list, decorations included.
    if (museumGrid)
        for (MuseumGridObject* object : museumGrid->gridObjectsList)
            object->UpdateObject();
}

// ---- the first-person walk ----

void MuseumController::MoveAvatarToSpawn()
{
    if (!avatarController || !museumRoomController)
        return;
    // Without a spawn position the avatar stays where it is.
    if (engine::Transform* spawn = museumRoomController->GetRandomRoomSpawnPosition())
        avatarController->MoveToSpawn(*spawn);
}

void MuseumController::SetFirstPersonMode()
{
    // The flag stays set until ShowThirdPersonUI, so requests during the intro, the walk or the
    // exit animation are ignored. Avatar and camera are not touched yet; SetFirstPersonUI switches
    // them after the intro.
    if (inFirstPersonMode)
        return;
    inFirstPersonMode = true;
    if (museumPanel)
        museumPanel->SetVisible(false);
    if (commomPanel)
        commomPanel->SetActive(false);
    if (firstPersonPanel)
        firstPersonPanel->StartFirstPersonMode();
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent("pov_clicked", {});
    TellSafesFirstPerson(true);
    OnFirstPersonModeToggled.Invoke(true);
}

void MuseumController::SetFirstPersonUI()
{
    // Must come first: leaving edit mode turns the pose alerts back on, and the next line hides
    // them again. The toggle event is not raised here, so its listeners hear nothing of this
    // change.
    LeaveCustomizationMode(false);
    SetPoseAlerts(false);
    if (museumPanel)
        museumPanel->SetVisible(false);
    if (commomPanel)
        commomPanel->SetActive(false);
    if (avatarController)
        avatarController->SetWalking(true);
    if (cameraController)
        cameraController->SetCameraState(false);
    if (museumRoomController)
        museumRoomController->SetFirstPerson(true);
    MoveAvatarToSpawn();
}

// Undoes the avatar, camera and room changes as soon as the player exits. The panels and safes
// wait for ShowThirdPersonUI, and inFirstPersonMode is still true here.
void MuseumController::RemoveFirstPersonUI()
{
    if (avatarController)
        avatarController->SetWalking(false);
    if (cameraController)
        cameraController->SetCameraState(true);
    if (museumRoomController)
    {
        museumRoomController->SetFirstPerson(false);
        // Centres the view only after the camera has left its first-person state.
        if (cameraController)
            cameraController->WarpToCenter(museumRoomController->GetRoomCenterPosition());
    }
    SetPoseAlerts(true);
    // The distance and duration are read after SetWalking(false), so the avatar must keep them
    // when the walk stops. Both are sent as zero without an avatar.
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent("pov_exit",
                             {QuillGames::AnalyticsParameter("walk_meters", avatarController ? avatarController->WalkedDistance : 0.0f),
                              QuillGames::AnalyticsParameter("pov_duration",
                                                             avatarController ? avatarController->GetWalkingSeconds() : 0)});
}

void MuseumController::ShowThirdPersonUI()
{
    // Cleared before the event, so a listener that asks for the walk again is not turned away by
    // the guard in SetFirstPersonMode.
    inFirstPersonMode = false;
    if (museumPanel)
        museumPanel->SetVisible(true);
    if (commomPanel)
        commomPanel->SetActive(true);
    TellSafesFirstPerson(false);
    OnFirstPersonModeToggled.Invoke(false);
}

} // namespace Cretavale::Museum
