#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/Singleton.h"
#include "museum/catalogue/GridTypes.h"
#include "museum/grid/MuseumSeams.h"
#include "museum/rooms/MuseumRoomController.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale
{
class CameraController;
}

namespace Cretavale::Museum
{

class AvatarController;
class FirstPersonPanel;
class MuseumGrid;
class MuseumGridModel;
class MuseumPanel;

// The museum scene's controller: wires the rooms, the grid and the HUD when the scene starts, owns the two
// modes of the museum screen (edit mode and the first-person walk) and is the one door through which new
// objects come into the museum (a dinosaur from the lab, a decoration bought or won, an object from the
// stash), each checked against its kind's limit and the room's free space. While the scene is loaded it stands
// for the museum's edit mode (Pedestals::IMuseumEditMode) and the museum's default screen
// (Widgets::IMuseumScreenState).
class MuseumSafe;

class MuseumController final : public QuillGames::SceneSingleton<MuseumController>, public IMuseumRoomHost
{
public:
    static constexpr float BackKeyPause = 0.2f;

    engine::Event<bool> OnFirstPersonModeToggled;
    engine::Event<bool> OnMuseumEditModeToggled;

    MuseumGrid* museumGrid = nullptr;
    MuseumPanel* museumPanel = nullptr;
    FirstPersonPanel* firstPersonPanel = nullptr;
    engine::GameObject* commomPanel = nullptr; // the shared top bar, shown and hidden with the HUD
    AvatarController* avatarController = nullptr;
    CameraController* cameraController = nullptr;
    MuseumGridModel* museumGridModel = nullptr;
    MuseumRoomController* museumRoomController = nullptr;
    // The scene's safes: told every change of the edit and first-person modes.
    std::vector<MuseumSafe*> museumSafes;

    bool InCustomizationMode() const { return inCustomizationMode; }
    bool IsInFirstPersonMode() const { return inFirstPersonMode; }

    // The add paths. A kind whose limit is used up shows the limit feedback and adds nothing.
    engine::Task<void> TryAddNewFossilFromLab(std::string fossilId);
    engine::Task<void> AddNewDecorationFromDecorationShop(std::string itemId);
    void TryAddCollectionDecoration(std::string decorationId);
    engine::Task<void> TryAddRewardObject(std::string objectId, bool isDecoration, MuseumObjectSource objectSource,
                                          bool forceStashDisable);
    engine::Task<void> AddInventoryItem(std::string objectId, bool isDecoration);
    bool CanPlaceObjectInMuseum(const std::string& itemId);
    bool HasSpaceForObject(Vector2Int dimensions) const;

    // The HUD's relays.
    void PlaceObject();
    void RotateObject();
    void StashObject();
    void RemoveObject();
    // Opens the next room: `force` without spending (a gift), else bought with research.
    void BuyRoomUpgrade(bool force);
    void ToggleCustomizationMode();
    void SetCustomizationMode(bool state);
    void SetMuseumToDefaultScreenState();
    void StartUpgradeAnimation() override;
    void FinishUpgradeAnimation() override;
    void OnDragEvent(bool state);
    void OnObjectSelectionStateChange(const MuseumSelectionState& state);
    void ChangeRoom() override;
    void UpdateFossilSlots();

    // The first-person walk, in this order: SetFirstPersonMode (the HUD's button), then the overlay's
    // SetFirstPersonUI when its intro ends, RemoveFirstPersonUI when its exit starts, ShowThirdPersonUI at its end.
    void SetFirstPersonMode();
    void SetFirstPersonUI();
    void RemoveFirstPersonUI();
    void ShowThirdPersonUI();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TellSafesFirstPerson(bool inFirstPerson);
    void ApplyCustomizationMode();
    // Edit mode off: the selection ends soundly first (put down, back to its place, or into the stash).
    void LeaveCustomizationMode(bool raiseEvent);
    void SendAnalytics(const std::string& name, const std::string& parameter, const std::string& value) const;
    void MoveAvatarToSpawn();

    bool inCustomizationMode = false;
    bool inFirstPersonMode = false;
    bool backKeyRegistered_ = false;
    int32_t dragLockKey_ = -1;
    engine::Subscription selection_;
    engine::Handle<MuseumGrid> gridHandle_; // the grid may go first when the scene unloads
    std::shared_ptr<void> editMode_;
    std::shared_ptr<void> screenState_;
};

} // namespace Cretavale::Museum
