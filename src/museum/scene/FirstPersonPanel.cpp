/*
 * Decides where the first-person walk may stand, and times the overlay around that walk.
 * SamplePosition clamps a point to the current room's floor, then refuses it if it falls too close
 * to a placed object. The overlay runs on countdowns that Update lowers by the frame time, where
 * zero or less means idle. The start, exit and flash calls arm a countdown and Update finishes the
 * step: the intro's end calls SetFirstPersonUI on the controller, the exit's end
 * ShowThirdPersonUI.
 */
#include "museum/scene/FirstPersonPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "museum/grid/PedestalLayout.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/scene/MuseumController.h"
#include "screens/ScreenStateController.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Museum
{

using engine::Vector3;

std::optional<Vector3> MuseumWalkableArea::SamplePosition(Vector3 point, float maxDistance) const
{
    const MuseumRoomConfig* room = rooms ? rooms->CurrentRoom() : nullptr;
    if (!room || !grid)
        return std::nullopt;
    // Cell (x, z) stands at its position; the floor reaches half a cell past the room's outer cells.
    const Vector3 first = grid->GetPositionByCoordinates(room->gridPivot.x, room->gridPivot.y);
    // Cells are one unit wide and centred on their position. With first.x at 0, six cells and 0.3
    // clearance, x runs from -0.2 to 5.2.
    const float xMin = first.x - 0.5f + WallClearance;
    const float zMin = first.z - 0.5f + WallClearance;
    const float xMax = first.x - 0.5f + static_cast<float>(room->gridDimensions.x) - WallClearance;
    const float zMax = first.z - 0.5f + static_cast<float>(room->gridDimensions.y) - WallClearance;
    const Vector3 sampled{std::clamp(point.x, xMin, xMax), first.y, std::clamp(point.z, zMin, zMax)};
    const float dx = sampled.x - point.x, dz = sampled.z - point.z;
    // Height is left out, so only the shift across the floor counts.
    if (dx * dx + dz * dz > maxDistance * maxDistance)
        return std::nullopt;
    for (MuseumGridObject* object : grid->gridObjectsList)
    {
        // The selected object does not block the walk, nor do objects of other rooms.
        if (object->roomId != room->id || object->isSelected || !object->gridObjectConfig)
            continue;
        float clearance = DecorationClearance;
        // A navigation volume 2.0 wide around proportions of 1.25 gives 0.375 - 0.075 = 0.3; the x
        // sizes serve both axes.
        if (!object->IsDecoration())
            if (auto* pedestal = object->gameObject().GetComponentInChildren<SetPedestalProportions>(true))
                clearance = (pedestal->navigationModifier.size.x - pedestal->proportions.x) / 2 - 0.075f;
        int32_t minX = INT32_MAX, maxX = INT32_MIN, minZ = INT32_MAX, maxZ = INT32_MIN;
        for (const Vector3Int offset : object->GetCoordinates())
        {
            minX = std::min(minX, object->currentCoordinates.x + offset.x);
            maxX = std::max(maxX, object->currentCoordinates.x + offset.x);
            minZ = std::min(minZ, object->currentCoordinates.z + offset.z);
            maxZ = std::max(maxZ, object->currentCoordinates.z + offset.z);
        }
        // An object without coordinates leaves the starting extremes crossed, so there is nothing
        // to avoid.
        if (minX > maxX)
            continue;
        const Vector3 low = grid->GetPositionByCoordinates(minX, minZ);
        const Vector3 high = grid->GetPositionByCoordinates(maxX, maxZ);
        // A point inside the widened box is refused, not pushed aside; one exactly on its edge
        // passes.
        if (sampled.x > low.x - 0.5f - clearance && sampled.x < high.x + 0.5f + clearance &&
            sampled.z > low.z - 0.5f - clearance && sampled.z < high.z + 0.5f + clearance)
            return std::nullopt;
    }
    return sampled;
}

void FirstPersonPanel::StartFirstPersonMode()
{
    if (overlay)
        overlay->SetActive(true);
    introRemaining_ = IntroSeconds;
    exitRemaining_ = 0;
}

void FirstPersonPanel::OnHideUIButtonPressed()
{
    const bool wasHidden = isUIHidden;
    isUIHidden = !isUIHidden;
    if (buttonsUI)
        buttonsUI->SetActive(wasHidden);
}

void FirstPersonPanel::ExitFirstPersonMode()
{
    // Ignored during the intro, when walking_ is still false, and after a first press.
    if (!walking_ || exitRemaining_ > 0)
        return;
    walking_ = false;
    if (hideUIButton)
        hideUIButton->SetActive(false);
    if (controller)
        controller->RemoveFirstPersonUI();
    exitRemaining_ = ExitSeconds;
}

void FirstPersonPanel::ShowChangeRoomAnimation()
{
    if (changeRoomFlash)
        changeRoomFlash->SetActive(true);
    flashRemaining_ = 0.25f;
}

void FirstPersonPanel::Update()
{
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    // The decrement runs only while time is left, so the block fires once per countdown, even when
    // a long frame overshoots zero.
    if (introRemaining_ > 0 && (introRemaining_ -= dt) <= 0)
    {
        introRemaining_ = 0;
        walking_ = true;
        isUIHidden = false;
        if (buttonsUI)
            buttonsUI->SetActive(true);
        if (hideUIButton)
            hideUIButton->SetActive(true);
        ScreenStateController::Instance()->ChangeScreen("FirstPersonPanel");
        if (controller)
            controller->SetFirstPersonUI();
    }
    if (exitRemaining_ > 0 && (exitRemaining_ -= dt) <= 0)
    {
        exitRemaining_ = 0;
        if (overlay)
            overlay->SetActive(false);
        if (controller)
            controller->ShowThirdPersonUI();
    }
    if (flashRemaining_ > 0 && (flashRemaining_ -= dt) <= 0 && changeRoomFlash)
        changeRoomFlash->SetActive(false);
}

} // namespace Cretavale::Museum
