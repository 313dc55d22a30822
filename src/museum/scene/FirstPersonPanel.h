#pragma once

#include "engine/core/Behaviour.h"
#include "museum/walk/AvatarController.h"

namespace engine
{
class GameObject;
}

namespace Cretavale::Museum
{

class MuseumController;
class MuseumGrid;
class MuseumRoomController;

// Where the first-person walk may go: the current room's floor, kept 0.3 m off its walls, outside the space
// around each placed object (a pedestal's navigation volume, a decoration's cells and 0.3 m).
class MuseumWalkableArea final : public engine::Behaviour, public IWalkableSurface
{
public:
    static constexpr float WallClearance = 0.3f;
    static constexpr float DecorationClearance = 0.3f;

    MuseumRoomController* rooms = nullptr;
    MuseumGrid* grid = nullptr;

    std::optional<engine::Vector3> SamplePosition(engine::Vector3 point, float maxDistance) const override;
};

// The first-person overlay: its intro (then the walk starts), the exit button "ExitFirstPersonButton" (the walk
// ends, then the museum's view comes back after the exit animation) and a short flash when the room changes.
class FirstPersonPanel final : public engine::Behaviour
{
public:
    static constexpr float IntroSeconds = 0.4f;
    static constexpr float ExitSeconds = 0.3f;

    MuseumController* controller = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* changeRoomFlash = nullptr;
    engine::GameObject* buttonsUI = nullptr;    // what "HideUiButton" hides, for a clear view of the museum
    engine::GameObject* hideUIButton = nullptr; // shown while walking
    bool isUIHidden = false;

    void StartFirstPersonMode();
    // Hides the walk's buttons, or shows them again.
    void OnHideUIButtonPressed();
    void ExitFirstPersonMode();
    void ShowChangeRoomAnimation();
    bool IsWalking() const { return walking_; }

protected:
    void Update() override;

private:
    float introRemaining_ = 0;
    float exitRemaining_ = 0;
    float flashRemaining_ = 0;
    bool walking_ = false;
};

} // namespace Cretavale::Museum
