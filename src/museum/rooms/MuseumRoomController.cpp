/*
 * Runs the museum's rooms: which one is current, which walls show, and how a new one is bought and
 * opened. Init prepares the model, then the grid, then the objects, and only then lets Update
 * follow the camera. ChangeRoom moves the grid, camera and visuals to a room, and UpgradeMuseum
 * builds on it after unlocking one. Button taps arrive in PressRoom, which changes room or asks
 * for the purchase popup. The camera's yaw is reduced to four flags, and ApplyVisualState turns
 * these into visible walls and neighbours.
 */
#include "museum/rooms/MuseumRoomController.h"

#include "camera/CameraController.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/rooms/MuseumRoomButton.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "services/analytics/IAnalytics.h"

#include <cmath>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{

void Show(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void Show(MuseumRoomButton* button, bool shown)
{
    if (button)
        button->gameObject().SetActive(shown);
}

} // namespace

// Takes yaw as a signed angle, with left on the positive side. The ranges overlap, so a corner
// view sets two flags: 45 is forward and left, 90 is left alone, 130 is back and left.
CameraDirections CameraDirections::FromYaw(float yaw)
{
    CameraDirections d;
    d.lookingForward = std::abs(yaw) < 60;
    d.lookingBack = std::abs(yaw) >= 120;
    d.lookingLeft = yaw > 30 && yaw < 150;
    d.lookingRight = yaw > -150 && yaw < -30;
    return d;
}

MuseumRoomConfig* MuseumRoomController::Room(const std::string& roomId) const
{
    for (MuseumRoomConfig* room : rooms_)
        if (room->id == roomId)
            return room;
    return nullptr;
}

void MuseumRoomController::OpenRoomOnGrid(const MuseumRoomConfig& room)
{
    grid->SetOpenRoom(room.gridDimensions, room.gridPivot, room.id);
}

engine::Task<void> MuseumRoomController::Init()
{
    if (!model)
        model = MuseumRoomModel::Instance();
    if (!grid)
        grid = MuseumGrid::Instance();
    if (!model || !grid || model->expansionsList.empty())
    {
        engine::Log::Error("[MuseumRoomController] The scene has no rooms or no grid", "museum");
        co_return;
    }
    // Cleared before the ChangeRoom call below, which would otherwise bring back the first-person
    // walls.
    inFirstPerson = false;
    model->Initialize();
    grid->InitializeMuseumGrid(model->fullDimensions, gridOrigin);
    rooms_ = model->expansionsList;
    // The first room in the list is the default; the loop below swaps it for its larger version if
    // that one is in the museum.
    selectedRoomId = rooms_.front()->id;
    // Only the rooms in the museum open their cells: a locked room's cells stay closed until it is bought.
    for (MuseumRoomConfig* room : rooms_)
        if (model->IsRoomInMuseum(room))
            OpenRoomOnGrid(*room);

    // One room may be replaced by a larger one in its place: the one that is in the museum owns the cells and
    // shows; the other is hidden.
    for (MuseumRoomConfig* room : rooms_)
    {
        MuseumRoomConfig* larger = room->roomNextExpansion;
        if (!larger)
            continue;
        if (model->IsRoomInMuseum(larger))
        {
            room->gameObject().SetActive(false);
            if (selectedRoomId == room->id)
                selectedRoomId = larger->id;
        }
        else
            larger->gameObject().SetActive(false);
        // Handles one such pair and stops at the first room that names a larger one.
        break;
    }

    const MuseumRoomConfig* selected = Room(selectedRoomId);
    // The grid learns its current room before the placed objects are set up.
    grid->SetCurrentRoom(selectedRoomId, selected->GridCenter(), selected->gridDimensions, selected->gridPivot);
    co_await grid->SetMuseumObjects();

    // Gives each room a starting look; ApplyVisualState later redraws only the current room and
    // its listed neighbours.
    for (MuseumRoomConfig* room : rooms_)
        DrawNeighbour(*room, model->IsRoomInMuseum(room));
    ChangeRoom(selectedRoomId, false);
    // The callbacks capture this object, so their subscriptions are held in buttonPresses_ and let
    // go in OnDestroy.
    for (MuseumRoomConfig* room : rooms_)
        for (MuseumRoomButton* button :
             {room->bottomButton, room->topButton, room->upgradeBottomButton, room->upgradeTopButton})
            if (button)
                buttonPresses_.push_back(button->onButtonPressed.Subscribe([this](MuseumRoomConfig* pressed)
                                                                           { PressRoom(pressed); }));
    // ChangeRoom has already drawn the walls, but before the camera's yaw was read, so they are
    // drawn again from the real directions.
    ReadDirections();
    ApplyVisualState();
    UpdateRoomButtonStates();
    // Set last: Init can be suspended while the objects are set up, and until this point Update
    // leaves the camera and the walls alone.
    setUp_ = true;
}

void MuseumRoomController::ChangeRoom(const std::string& roomId, bool isNewRoom)
{
    MuseumRoomConfig* room = Room(roomId);
    if (!room || !grid)
    {
        engine::Log::Error("[MuseumRoomController] No room " + roomId, "museum");
        return;
    }
    (void)isNewRoom; // the visitors of the new room hear it when they come
    selectedRoomId = roomId;
    grid->UpdateGridForRoomChange(roomId, room->gridDimensions, room->gridPivot);
    grid->SetCurrentRoom(roomId, room->GridCenter(), room->gridDimensions, room->gridPivot);
    // Must be set before the camera pan and ApplyVisualState, which both read currentRoom.
    currentRoom = room;
    if (cameraController)
    {
        // Cell (x, z) stands at the grid origin + (x, 0, z); a room's floor reaches half a cell past its cells.
        const engine::Vector3 base = gridOrigin ? gridOrigin->position() : engine::Vector3{};
        const float margin = room->cameraLimitMargin;
        // With the origin at 0, a pivot of 3, a width of 10 and a margin of 1, the floor runs from
        // 2.5 to 12.5 and the camera may move from 3.5 to 11.5.
        const float left = base.x + static_cast<float>(room->roomPivot.x) - 0.5f;
        const float near = base.z + static_cast<float>(room->roomPivot.y) - 0.5f;
        cameraController->SetCameraBounds({left + margin, left + static_cast<float>(room->roomDimensions.x) - margin},
                                          {near + margin, near + static_cast<float>(room->roomDimensions.y) - margin},
                                          room->cameraZoomBounds, room->cameraPanSpeedBounds);
        cameraController->PanCameraPivot(GetRoomCenterPosition(), 0.3f);
    }
    ApplyVisualState();
    OnRoomButtonsChanged.Invoke();
    if (host)
        host->ChangeRoom();
    // ApplyVisualState has just hidden the ceiling and perhaps some walls, so the closed
    // first-person room is put back after it.
    if (inFirstPerson)
        SetFirstPerson(true);
    // Raised last, so listeners find the grid, the camera target and the walls already on the new
    // room.
    OnMuseumRoomChanged.Invoke();
}

bool MuseumRoomController::BuyNextRoom()
{
    if (!model || !model->IsNextUpgradeAvailable())
        return false;
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
    {
        engine::Log::Error("[MuseumRoomController] No credits to buy a room with", "museum");
        return false;
    }
    // The price is read before the upgrade, because unlocking moves the model on to the following
    // room.
    const int cost = model->GetUpgradeCost(model->GetNextUpgradeConfig());
    // Payment comes first: if it fails, nothing is unlocked and the caller gets false.
    if (!credits->TrySpendCredit(ResearchCredit, cost, ExpansionPlacement, true))
        return false;
    UpgradeMuseum(false);
    return true;
}

void MuseumRoomController::UpgradeMuseum(bool force)
{
    // Forcing skips only the availability check; the model and the grid are needed either way.
    if (!model || !grid || (!force && !model->IsNextUpgradeAvailable()))
        return;
    MuseumRoomConfig* room = model->UnlockAndGetNextUpgrade();
    if (!room)
        return;
    // A larger version was switched off in Init while its smaller room was in use, so it is
    // switched on before it becomes current.
    room->gameObject().SetActive(true);
    ChangeRoom(room->id, true);
    // If the new room replaces a smaller one, the grid expands the old room's id into the new one
    // and the old scene object is hidden. A room that replaces nothing skips this.
    for (MuseumRoomConfig* smaller : rooms_)
        if (smaller->roomNextExpansion == room)
        {
            grid->SetCurrentRoom(room->id, room->GridCenter(), room->gridDimensions, room->gridPivot);
            grid->ExpandRoom(smaller->id, room->id, room->gridDimensions);
            smaller->gameObject().SetActive(false);
            break;
        }
    // Opens the cells after any expansion, so this also covers a room that stands on its own.
    OpenRoomOnGrid(*room);

    if (host)
        host->StartUpgradeAnimation();
    // Comes after the pan that ChangeRoom started, and lasts as long as the opening animation.
    if (cameraController && room->cameraPositionRef)
        cameraController->PanCameraPivot(room->cameraPositionRef->position(), static_cast<float>(unlockAnimationTime));
    animationRemaining_ = static_cast<float>(unlockAnimationTime);
    // A time of 0 has to finish here, since Update counts down only from a positive remainder.
    if (animationRemaining_ <= 0)
        FinishUpgradeAnimation();

    SendUpgradeAnalytics();
    UpdateRoomButtonStates();
    OnMuseumUpgraded.Invoke();
    OnRoomButtonsChanged.Invoke();
}

void MuseumRoomController::SendUpgradeAnalytics()
{
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    using QuillGames::AnalyticsParameter;
    // The unlock has already moved the next index on, so one is taken off: a next index of 3
    // reports level 2.
    analytics->SendEvent("upgrade_museum_purchased",
                         {AnalyticsParameter("level_purchased", model->GetNextUpgradeIndex() - 1)});
    const auto& placed = SaveManager::museumGridSaveData.museumObjectsList;
    if (!placed)
        return;
    // Dinosaurs are reported one event each inside the loop, while decorations are counted here
    // and sent afterwards. Two benches and a lamp give two events, with amounts 2 and 1.
    std::vector<std::pair<std::string, int>> decorations; // in the order first placed
    for (const auto& entry : *placed)
    {
        const std::string id = entry.objectId.value_or("");
        if (!entry.isDecoration)
        {
            const auto rarity = Catalogue::DinossaurFossilManager::Instance()->GetDinossaurRarity(id);
            const auto stars = Catalogue::DinossaurFossilManager::RarityToStars.find(rarity);
            // A rarity without an entry in the star table is reported as 0 stars.
            analytics->SendEvent("museum_upgrade_dino_state",
                                 {AnalyticsParameter("dino_name", id),
                                  AnalyticsParameter("stars", stars == Catalogue::DinossaurFossilManager::RarityToStars.end()
                                                                  ? 0
                                                                  : stars->second)});
            continue;
        }
        auto counted = std::find_if(decorations.begin(), decorations.end(),
                                    [&](const auto& pair) { return pair.first == id; });
        if (counted == decorations.end())
            decorations.emplace_back(id, 1);
        else
            ++counted->second;
    }
    for (const auto& [id, amount] : decorations)
        analytics->SendEvent("museum_upgrade_decoration_count",
                             {AnalyticsParameter("decoration_id", id), AnalyticsParameter("amount", amount)});
}

void MuseumRoomController::FinishUpgradeAnimation()
{
    // Also clears the small negative remainder that the last frame's subtraction can leave.
    animationRemaining_ = 0;
    if (host)
        host->FinishUpgradeAnimation();
}

void MuseumRoomController::SetFirstPerson(bool state)
{
    inFirstPerson = state;
    if (!currentRoom)
        return;
    if (state)
    {
        // Inside the room all four walls, the floor and the ceiling are needed, whichever way the
        // camera looks.
        for (engine::GameObject* piece : {currentRoom->backWall, currentRoom->rightWall, currentRoom->frontWall,
                                          currentRoom->leftWall, currentRoom->floor, currentRoom->ceiling})
            Show(piece, true);
    }
    else
        ApplyVisualState();
}

engine::Transform* MuseumRoomController::GetRoomCenter() const
{
    return currentRoom ? currentRoom->roomCenterPosition : nullptr;
}

engine::Vector3 MuseumRoomController::GetRoomCenterPosition() const
{
    // Prefers the marker placed in the scene, then the position of the grid's centre cell, and
    // gives the zero vector when no room is current.
    if (engine::Transform* centre = GetRoomCenter())
        return centre->position();
    if (currentRoom && grid)
    {
        const Vector3Int cell = currentRoom->GridCenter();
        return grid->GetPositionByCoordinates(cell.x, cell.z);
    }
    return {};
}

engine::Transform* MuseumRoomController::GetRandomRoomSpawnPosition()
{
    if (!currentRoom || currentRoom->roomSpawns.empty())
        return nullptr;
    const int count = static_cast<int>(currentRoom->roomSpawns.size());
    const int drawn = spawnDraw ? spawnDraw(count) : engine::Random::Shared().Range(0, count);
    // The clamp keeps the index valid whatever the draw returns: with 3 spawns, a drawn 3 becomes
    // 2.
    return currentRoom->roomSpawns[static_cast<size_t>(std::clamp(drawn, 0, count - 1))];
}

void MuseumRoomController::UpdateRoomButtonStates()
{
    if (!model)
        return;
    auto apply = [&](MuseumRoomButton* button, MuseumRoomConfig* standsFor)
    {
        if (!button)
            return;
        // A room already assigned to the button wins; otherwise it gets the room it stands for,
        // and keeps it on later calls.
        if (!button->roomConfig)
            button->roomConfig = standsFor;
        MuseumRoomConfig* room = button->roomConfig;
        if (model->IsRoomInMuseum(room))
            button->SetState(MuseumRoomButton::State::Select);
        else if (model->IsRoomUnlockable(room))
            button->SetState(MuseumRoomButton::State::Unlock, model->GetUpgradeCost(room));
        else
            button->SetState(MuseumRoomButton::State::Locked);
    };
    for (MuseumRoomConfig* room : rooms_)
    {
        apply(room->bottomButton, room);
        apply(room->topButton, room);
        // The upgrade buttons hang on the smaller room but show the state and price of the larger
        // one.
        apply(room->upgradeBottomButton, room->roomNextExpansion);
        apply(room->upgradeTopButton, room->roomNextExpansion);
    }
}

void MuseumRoomController::PressRoom(MuseumRoomConfig* room)
{
    // Taps are ignored while an opening animation plays, so the current room cannot change under
    // it.
    if (!room || !model || IsUpgradeAnimationPlaying())
        return;
    if (model->IsRoomInMuseum(room))
        ChangeRoom(room->id, false);
    else if (model->IsRoomUnlockable(room))
        OnUpgradePopupRequested.Invoke(room);
}

void MuseumRoomController::ReadDirections()
{
    // Without a camera the last known directions stay in force.
    if (cameraController)
        directions_ = CameraDirections::FromYaw(cameraController->GetCameraYRotation());
    directionsRead_ = true;
}

void MuseumRoomController::Update()
{
    // Counted before the early return below, so the animation also ends when there is no camera.
    if (animationRemaining_ > 0)
    {
        animationRemaining_ -= static_cast<float>(engine::Time::deltaTime());
        if (animationRemaining_ <= 0)
            FinishUpgradeAnimation();
    }
    if (!cameraController || !setUp_)
        return;
    const CameraDirections before = directions_;
    ReadDirections();
    // Redraws only when a flag flips: turning from 20 to 35 sets looking left and hides the right
    // wall, while 35 to 50 changes nothing. In first person the flags are still read, so leaving
    // it draws the walls for the current yaw.
    if (before != directions_ && !inFirstPerson && currentRoom)
        ApplyVisualState();
}

void MuseumRoomController::OnDestroy()
{
    buttonPresses_.clear();
}

// An open neighbour shows its walls, roof, floor and top button; a closed one is reduced to its
// foundation and bottom button.
void MuseumRoomController::DrawNeighbour(MuseumRoomConfig& neighbour, bool open)
{
    for (engine::GameObject* piece : {neighbour.backWall, neighbour.rightWall, neighbour.frontWall, neighbour.leftWall,
                                      neighbour.ceiling, neighbour.rooftop, neighbour.floor})
        Show(piece, open);
    Show(neighbour.foundation, !open);
    Show(neighbour.bottomButton, !open);
    Show(neighbour.topButton, open);
}

void MuseumRoomController::ApplyVisualState()
{
    if (!currentRoom || !model)
        return;
    MuseumRoomConfig& room = *currentRoom;
    const CameraDirections& d = directions_;
    Show(room.ceiling, false);
    Show(room.rooftop, false);
    Show(room.bottomButton, false);
    Show(room.topButton, false);
    if (room.roomNextExpansion)
    {
        // Only one of the two upgrade signs shows at a time, chosen by whether the camera looks
        // back.
        Show(room.upgradeBottomButton, d.lookingBack);
        Show(room.upgradeTopButton, !d.lookingBack);
    }
    Show(room.foundation, false);
    Show(room.floor, true);
    // The wall between the camera and the room is hidden. At yaw 0 that is the back wall alone; at
    // 45 the back and right walls both go.
    const bool back = !d.lookingForward, front = !d.lookingBack, right = !d.lookingLeft, left = !d.lookingRight;
    Show(room.backWall, back);
    Show(room.frontWall, front);
    Show(room.rightWall, right);
    Show(room.leftWall, left);
    auto draw = [&](const std::vector<MuseumRoomConfig*>& neighbours, bool wallOn)
    {
        for (MuseumRoomConfig* neighbour : neighbours)
            if (neighbour && neighbour != &room)
                DrawNeighbour(*neighbour, wallOn && model->IsRoomInMuseum(neighbour));
    };
    draw(room.backRooms, back);
    draw(room.rightRooms, right);
    draw(room.frontRooms, front);
    draw(room.leftRooms, left);
}

} // namespace Cretavale::Museum
