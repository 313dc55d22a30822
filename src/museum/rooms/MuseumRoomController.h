#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Transform;
}

namespace Cretavale
{
class CameraController;
}

namespace Cretavale::Museum
{

class MuseumGrid;
class MuseumRoomConfig;
class MuseumRoomModel;

// What the room controller asks of the museum's scene controller.
class IMuseumRoomHost
{
public:
    virtual ~IMuseumRoomHost() = default;
    // The current room changed: the walking avatar goes to one of its spawns.
    virtual void ChangeRoom() = 0;
    // A room opens: edit mode off, the HUD hidden until the animation ends.
    virtual void StartUpgradeAnimation() = 0;
    virtual void FinishUpgradeAnimation() = 0;
};

// Which sides of the current room the camera looks from, by its yaw in degrees (0: looking along +z,
// positive: turned left).
struct CameraDirections
{
    bool lookingForward = false; // |yaw| < 60
    bool lookingBack = false;    // |yaw| >= 120
    bool lookingLeft = false;    // 30 < yaw < 150
    bool lookingRight = false;   // -150 < yaw < -30
    static CameraDirections FromYaw(float yaw);
    bool operator==(const CameraDirections&) const = default;
};

// The rooms in the scene: their set-up when the scene loads, the current room (camera bounds, the grid's
// current room, the cut-away walls that follow the camera's yaw), buying and opening the next room, and the
// first-person walls.
class MuseumRoomController final : public QuillGames::SceneSingleton<MuseumRoomController>
{
public:
    static constexpr const char* ResearchCredit = "RESEARCH";
    static constexpr const char* ExpansionPlacement = "MuseumExpansionBuy";

    engine::Transform* gridOrigin = nullptr;
    CameraController* cameraController = nullptr;
    MuseumRoomModel* model = nullptr;
    MuseumGrid* grid = nullptr;
    IMuseumRoomHost* host = nullptr;
    int unlockAnimationTime = 5; // seconds
    // Draws an index in [0, n) for a random spawn; the engine's shared random numbers unless set.
    std::function<int(int)> spawnDraw;

    engine::Event<> OnMuseumUpgraded;
    engine::Event<> OnMuseumRoomChanged;
    // The room tabs refresh their look on this, and mark the current room.
    engine::Event<> OnRoomButtonsChanged;
    // A press on a room that can be bought: the HUD opens the upgrade popup.
    engine::Event<MuseumRoomConfig*> OnUpgradePopupRequested;

    // The room set-up: the grid with every room's rectangle, the exclusive upgrade, the current room, then the
    // saved objects. A load task of the scene.
    engine::Task<void> Init();
    bool IsSetUp() const { return setUp_; }
    void ChangeRoom(const std::string& roomId, bool isNewRoom);
    // Spends the next room's price in "RESEARCH" ("MuseumExpansionBuy", the purchase offer when short) and opens
    // it. Nothing is spent when no room can open now; a failed spend opens nothing. True when it opened.
    bool BuyNextRoom();
    void UpgradeMuseum(bool force);
    void SetFirstPerson(bool state);
    bool InFirstPerson() const { return inFirstPerson; }
    engine::Transform* GetRoomCenter() const;
    engine::Vector3 GetRoomCenterPosition() const;
    engine::Transform* GetRandomRoomSpawnPosition();
    void UpdateRoomButtonStates();
    // A press on a room tab or an in-world room button.
    void PressRoom(MuseumRoomConfig* room);
    void FinishUpgradeAnimation();
    bool IsUpgradeAnimationPlaying() const { return animationRemaining_ > 0; }

    MuseumRoomConfig* CurrentRoom() const { return currentRoom; }
    const std::string& SelectedRoomId() const { return selectedRoomId; }
    MuseumRoomConfig* Room(const std::string& roomId) const;
    CameraDirections Directions() const { return directions_; }
    // Applies the cut-away walls and the neighbours for the camera's current yaw (every frame when it changes).
    void ApplyVisualState();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ReadDirections();
    void OpenRoomOnGrid(const MuseumRoomConfig& room);
    void DrawNeighbour(MuseumRoomConfig& neighbour, bool open);
    void SendUpgradeAnalytics();

    std::vector<MuseumRoomConfig*> rooms_; // in list order
    MuseumRoomConfig* currentRoom = nullptr;
    std::string selectedRoomId;
    bool inFirstPerson = false;
    bool setUp_ = false;
    CameraDirections directions_;
    bool directionsRead_ = false;
    float animationRemaining_ = 0;
    std::vector<engine::Subscription> buttonPresses_;
};

} // namespace Cretavale::Museum
