#include "museum/scene/MuseumScene.h"

#include "camera/MuseumCameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "popups/PopupLook.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "museum/rooms/MuseumRoomButton.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "museum/scene/FirstPersonPanel.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumInventoryScreen.h"
#include "museum/scene/MuseumPanel.h"
#include "museum/walk/AvatarController.h"

namespace Cretavale::Museum
{

using engine::GameObject;
using engine::Vector3;
using engine::ui::UiBuilder;

namespace
{

constexpr float WallHeight = 2.5f;
constexpr float WallThickness = 0.3f;
constexpr float EyeHeight = 1.6f;

using PopupLook::Localize;

engine::ui::Button* LocalizedButton(GameObject& parent, const char* name, const char* label, const char* key,
                                    std::function<void()> onClick, engine::Vector2 size, engine::Vector2 position)
{
    auto* button = UiBuilder::CreateButton(parent, name, label, std::move(onClick), size, position);
    if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        Localize(*text, key);
    return button;
}

GameObject* Block(const char* name, GameObject* parent, Vector3 centre, Vector3 size,
                  const std::shared_ptr<engine::Material>& material, bool collider = true)
{
    GameObject* block = engine::CreatePrimitive(engine::PrimitiveType::Cube, name, parent, material);
    block->transform().localPosition = centre;
    block->transform().localScale = size;
    if (!collider)
        if (auto* c = block->GetComponent<engine::Collider>())
            GameObject::Destroy(c);
    return block;
}

// A sign for a room: green where the room is open (tap: go there), gold where it can be bought (tap: the
// offer), grey where it is still locked.
MuseumRoomButton* RoomSign(const char* name, GameObject* parent, Vector3 at)
{
    static const auto selectMaterial = engine::Material::Create("MuseumRoomSignOpen", {0.30f, 0.66f, 0.34f, 1});
    static const auto unlockMaterial = engine::Material::Create("MuseumRoomSignBuy", {0.95f, 0.72f, 0.16f, 1});
    static const auto lockedMaterial = engine::Material::Create("MuseumRoomSignLocked", {0.45f, 0.45f, 0.47f, 1});
    GameObject* sign = GameObject::Create(name, parent);
    sign->transform().localPosition = at;
    auto* button = sign->AddComponent<MuseumRoomButton>();
    auto* box = sign->AddComponent<engine::BoxCollider>();
    box->size = {1.4f, 0.8f, 1.4f};
    box->center = {0, 0.4f, 0};
    button->selectRoomButton = Block("Open", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, selectMaterial, false);
    button->unlockRoomButton = Block("Buy", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, unlockMaterial, false);
    button->lockedRoomButton = Block("Locked", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, lockedMaterial, false);
    button->SetState(MuseumRoomButton::State::Locked);
    return button;
}

MuseumRoomConfig* BuildRoom(GameObject* parent, const MuseumRoomLayout& layout, engine::Color floorColour)
{
    static const auto wallMaterial = engine::Material::Create("MuseumWall", {0.86f, 0.82f, 0.74f, 1});
    static const auto foundationMaterial = engine::Material::Create("MuseumFoundation", {0.50f, 0.47f, 0.43f, 1});
    static const auto ceilingMaterial = engine::Material::Create("MuseumCeiling", {0.93f, 0.91f, 0.86f, 1});
    static const auto roofMaterial = engine::Material::Create("MuseumRooftop", {0.62f, 0.30f, 0.22f, 1});
    const auto floorMaterial = engine::Material::Create("MuseumFloor_" + layout.id, floorColour);

    GameObject* object = GameObject::Create("Room_" + layout.id, parent);
    auto* room = object->AddComponent<MuseumRoomConfig>();
    room->id = layout.id;
    room->roomName = layout.nameKey;
    room->dinoLimit = layout.dinoLimit;
    room->decorationLimit = layout.decorationLimit;
    room->roomPivot = room->gridPivot = layout.pivot;
    room->roomDimensions = room->gridDimensions = layout.size;

    const float left = static_cast<float>(layout.pivot.x) - 0.5f, near = static_cast<float>(layout.pivot.y) - 0.5f;
    const float w = static_cast<float>(layout.size.x), d = static_cast<float>(layout.size.y);
    const float cx = left + w / 2, cz = near + d / 2;
    GameObject* floor = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Floor", object, floorMaterial);
    floor->transform().localScale = {w / 10, 1, d / 10};
    floor->transform().localPosition = {cx, -0.02f, cz};
    room->floor = floor;
    const float wy = WallHeight / 2, t = WallThickness;
    room->backWall = Block("BackWall", object, {cx, wy, near - t / 2}, {w + 2 * t, WallHeight, t}, wallMaterial);
    room->frontWall = Block("FrontWall", object, {cx, wy, near + d + t / 2}, {w + 2 * t, WallHeight, t}, wallMaterial);
    room->leftWall = Block("LeftWall", object, {left - t / 2, wy, cz}, {t, WallHeight, d}, wallMaterial);
    room->rightWall = Block("RightWall", object, {left + w + t / 2, wy, cz}, {t, WallHeight, d}, wallMaterial);
    room->foundation = Block("Foundation", object, {cx, 0.06f, cz}, {w, 0.12f, d}, foundationMaterial, false);
    room->ceiling = Block("Ceiling", object, {cx, WallHeight + 0.05f, cz}, {w, 0.1f, d}, ceilingMaterial, false);
    room->rooftop = Block("Rooftop", object, {cx, WallHeight + 0.25f, cz}, {w + 0.4f, 0.25f, d + 0.4f}, roofMaterial,
                          false);

    GameObject* centre = GameObject::Create("RoomCenter", object);
    centre->transform().localPosition = {cx, 0, cz};
    room->roomCenterPosition = room->cameraPositionRef = &centre->transform();
    // Two places to start the walk, near the back wall, looking into the room.
    for (float side : {-1.5f, 1.5f})
    {
        GameObject* spawn = GameObject::Create("Spawn", object);
        spawn->transform().localPosition = {cx + side, 0, near + 1.2f};
        room->roomSpawns.push_back(&spawn->transform());
    }
    room->bottomButton = RoomSign("RoomButtonBottom", object, {cx, 0.12f, cz});
    room->topButton = RoomSign("RoomButtonTop", object, {cx, WallHeight + 0.4f, cz});
    return room;
}

} // namespace

const MuseumLayout& MuseumLayout::Default()
{
    // Five rooms on a grid of 32 × 24 cells: the first room and three more of 12 × 12 around it, and a hall of
    // 20 × 12 that replaces the fourth room in its place (it keeps that room's objects).
    static const MuseumLayout layout{
        {32, 24},
        {
            {"ROOM_1", "MuseumRoom1NameLocaleKey", {0, 0}, {12, 12}, 6, 8, -1, {}, {1}, {2}, {}},
            {"ROOM_2", "MuseumRoom2NameLocaleKey", {12, 0}, {12, 12}, 4, 6, -1, {}, {}, {3, 4}, {0}},
            {"ROOM_3", "MuseumRoom3NameLocaleKey", {0, 12}, {12, 12}, 4, 6, -1, {0}, {3, 4}, {}, {}},
            {"ROOM_4", "MuseumRoom4NameLocaleKey", {12, 12}, {12, 12}, 4, 6, 4, {1}, {}, {}, {2}},
            {"ROOM_5", "MuseumRoom5NameLocaleKey", {12, 12}, {20, 12}, 4, 6, -1, {1}, {}, {}, {2}},
        }};
    return layout;
}

namespace
{

// The scene's overlay, on the main canvas. The edit button and the selection's bar stand on the canvas itself.
MuseumPanel* BuildHud(GameObject& canvas, MuseumRoomController* rooms, MuseumRoomModel* model,
                      MuseumInventoryManager* stash, MuseumGridModel* gridModel)
{
    auto* panel = canvas.AddComponent<MuseumPanel>();
    panel->rooms = rooms;
    panel->roomModel = model;

    auto* exhibition = UiBuilder::CreateRect(canvas, "ExhibitionUI", {1080, 1920});
    panel->exhibitionUI = &exhibition->gameObject();
    panel->firstPersonButton = &LocalizedButton(exhibition->gameObject(), "FirstPersonButton", "Walk",
                                                "MuseumWalkLocaleKey", [panel] {
                                                    if (panel->museumController)
                                                        panel->museumController->SetFirstPersonMode();
                                                },
                                                {240, 110}, {-390, -660})
                                    ->gameObject();
    panel->upgradeButton = &LocalizedButton(exhibition->gameObject(), "UpgradeButton", "Expand",
                                            "MuseumExpandLocaleKey",
                                            [panel] { panel->ShowUpgradeMuseumPopup(std::nullopt); }, {240, 110},
                                            {0, -660})
                                ->gameObject();

    auto* customization = UiBuilder::CreateRect(canvas, "CustomizationUI", {1080, 1920});
    panel->customizationUI = &customization->gameObject();
    LocalizedButton(customization->gameObject(), "StashScreenButton", "Stash", "MuseumStashScreenLocaleKey",
                    [panel] { panel->OpenInventoryScreen(); }, {240, 110}, {-390, -660});
    customization->gameObject().SetActive(false);

    // The room tabs, one per room in the list's order.
    auto* tabs = UiBuilder::CreateRect(canvas, "RoomTabs", {1000, 100}, {0, -540});
    auto* control = tabs->gameObject().AddComponent<RoomControlUI>();
    control->rooms = rooms;
    control->model = model;
    const auto& rows = model->expansionsList;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        RoomControlUI::Tab tab;
        tab.roomConfig = rows[i];
        const float x = (static_cast<float>(i) - static_cast<float>(rows.size() - 1) / 2) * 190;
        tab.button = UiBuilder::CreateButton(tabs->gameObject(), "RoomTab" + std::to_string(i), rows[i]->id,
                                             [rooms, room = rows[i]] { rooms->PressRoom(room); }, {180, 90}, {x, 0});
        tab.label = tab.button->gameObject().GetComponentInChildren<engine::ui::Text>(true);
        tab.selectedObject = &UiBuilder::CreateImage(tab.button->gameObject(), "Selected", {180, 10},
                                                     {1, 0.85f, 0.35f, 1}, nullptr, {0, -52})
                                  ->gameObject();
        control->tabs.push_back(tab);
    }
    panel->roomControl = control;

    // The edit button and the selection's buttons.
    panel->customizationButton = LocalizedButton(canvas, "EditButton", "Edit", "MuseumEditLocaleKey", [panel] {
        if (panel->museumController)
            panel->museumController->ToggleCustomizationMode();
    }, {240, 110}, {390, -660});
    panel->customizationButtonLabel = panel->customizationButton->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    auto* bar = UiBuilder::CreateRect(canvas, "SelectionBar", {1000, 130}, {0, -520});
    panel->customizationActionUI = &bar->gameObject();
    // Each button asks the controller the panel holds at the time of the press.
    LocalizedButton(bar->gameObject(), "RotateButton", "Rotate", "MuseumRotateLocaleKey", [panel] {
        if (auto* controller = panel->museumController)
            controller->RotateObject();
    }, {230, 110}, {-360, 0});
    LocalizedButton(bar->gameObject(), "PlaceButton", "Place", "MuseumPlaceLocaleKey", [panel] {
        if (auto* controller = panel->museumController)
            controller->PlaceObject();
    }, {230, 110}, {-120, 0});
    panel->customizationStashObjectButton =
        LocalizedButton(bar->gameObject(), "StashButton", "Stash", "MuseumStashLocaleKey", [panel] {
            if (auto* controller = panel->museumController)
                controller->StashObject();
        }, {230, 110}, {120, 0});
    panel->customizationCancelPurchaseButton =
        &LocalizedButton(bar->gameObject(), "CancelButton", "Cancel", "MuseumCancelLocaleKey", [panel] {
            if (auto* controller = panel->museumController)
                controller->RemoveObject();
        }, {230, 110}, {360, 0})
             ->gameObject();
    bar->gameObject().SetActive(false);

    // The upgrade popup.
    auto* popupFrame = UiBuilder::CreateImage(canvas, "MuseumUpgradePopup", {860, 600}, {0.24f, 0.18f, 0.13f, 0.97f});
    auto* popup = popupFrame->gameObject().AddComponent<MuseumUpgradePopup>();
    popup->messageText = UiBuilder::CreateText(popupFrame->gameObject(), "MessageText", "", 40, {780, 260}, {0, 120});
    auto* price = UiBuilder::CreateText(popupFrame->gameObject(), "PriceLabel", "Research", 36, {360, 70}, {-120, -60});
    Localize(*price, "MuseumResearchPriceLocaleKey");
    popup->costText = UiBuilder::CreateText(popupFrame->gameObject(), "CostText", "0", 48, {200, 70}, {180, -60});
    popup->upgradeButton = LocalizedButton(popupFrame->gameObject(), "BuyButton", "Buy", "MuseumBuyLocaleKey",
                                           [panel] { panel->BuyUpgrade(); }, {300, 110}, {-170, -210});
    LocalizedButton(popupFrame->gameObject(), "CloseButton", "Close", "MuseumCloseLocaleKey",
                    [panel] { panel->CloseUpgradePopup(); }, {300, 110}, {170, -210});
    popupFrame->gameObject().SetActive(false);
    panel->upgradePopup = popup;

    // The stash screen: a backdrop that closes it, the strip with its two tabs.
    auto* stashRoot = UiBuilder::CreateRect(canvas, "StashScreen", {1080, 1920});
    auto* screen = stashRoot->gameObject().AddComponentWithInit<MuseumInventoryScreen>(
        [&](MuseumInventoryScreen& s)
        {
            s.museumInventoryManager = stash;
            s.museumGridModel = gridModel;
            s.museumPanel = panel;
            auto* backdrop = UiBuilder::CreateImage(stashRoot->gameObject(), "Backdrop", {1080, 1920}, {0, 0, 0, 0.25f});
            s.backdropEventHandler = backdrop->gameObject().AddComponent<StashBackdrop>();
            auto* strip = UiBuilder::CreateImage(stashRoot->gameObject(), "StashPanel", {1060, 470},
                                                 {0.30f, 0.23f, 0.16f, 0.97f}, nullptr, {0, -500});
            auto tab = [&](const char* name, const char* label, const char* key, float x, auto onPress)
            {
                auto* button = LocalizedButton(strip->gameObject(), name, label, key, onPress, {300, 80}, {x, 180});
                auto* on = UiBuilder::CreateImage(button->gameObject(), "Selected", {300, 8}, {1, 0.85f, 0.35f, 1},
                                                  nullptr, {0, -44});
                auto* off = UiBuilder::CreateImage(button->gameObject(), "Deselected", {300, 8},
                                                   {0.5f, 0.45f, 0.4f, 1}, nullptr, {0, -44});
                return std::pair{&on->gameObject(), &off->gameObject()};
            };
            MuseumInventoryScreen* self = &s;
            std::tie(s.fossilButtonSelectedGroup, s.fossilButtonDeselectedGroup) =
                tab("FossilTab", "Dinosaurs", "MuseumStashDinosaursLocaleKey", -330, [self] { self->OnFossilTabPressed(); });
            std::tie(s.decorationButtonSelectedGroup, s.decorationButtonDeselectedGroup) =
                tab("DecorationTab", "Decorations", "MuseumStashDecorationsLocaleKey", 0,
                    [self] { self->OnDecorationTabPressed(); });
            LocalizedButton(strip->gameObject(), "ExitButton", "Close", "MuseumCloseLocaleKey",
                            [self] { self->OnExitButtonPressed(); }, {220, 80}, {390, 180});
            auto* viewport = UiBuilder::CreateRect(strip->gameObject(), "StashList", {1020, 320}, {0, -40});
            auto* scroll = viewport->gameObject().AddComponent<StashScrollRect>();
            scroll->vertical = false;
            scroll->viewport = viewport;
            scroll->content = UiBuilder::CreateRect(viewport->gameObject(), "Content", {1020, 300});
            s.listScroll = scroll;
        });
    stashRoot->gameObject().SetActive(false);
    panel->inventoryScreen = screen;
    return panel;
}

FirstPersonPanel* BuildFirstPersonOverlay(GameObject& canvas)
{
    auto* fp = canvas.AddComponent<FirstPersonPanel>();
    auto* overlay = UiBuilder::CreateRect(canvas, "FirstPersonOverlay", {1080, 1920});
    fp->overlay = &overlay->gameObject();
    // What "HideUiButton" hides; the exit stays, so the way out is always there.
    auto* buttons = UiBuilder::CreateRect(overlay->gameObject(), "WalkButtons", {1080, 1920});
    fp->buttonsUI = &buttons->gameObject();
    auto* exit = LocalizedButton(overlay->gameObject(), "ExitFirstPersonButton", "Exit", "MuseumExitWalkLocaleKey",
                                 [fp] { fp->ExitFirstPersonMode(); }, {240, 110}, {-390, 820});
    (void)exit;
    auto* hide = LocalizedButton(overlay->gameObject(), "HideUiButton", "Hide", "FirstPersonHideUiLocaleKey",
                                 [fp] { fp->OnHideUIButtonPressed(); }, {200, 100}, {400, 820});
    fp->hideUIButton = &hide->gameObject();
    fp->hideUIButton->SetActive(false);
    auto* hint = UiBuilder::CreateText(buttons->gameObject(), "WalkHint", "W A S D / arrows: walk. Drag: look around.",
                                       32, {1000, 80}, {0, 720});
    Localize(*hint, "MuseumWalkHintLocaleKey");
    fp->changeRoomFlash = &UiBuilder::CreateImage(overlay->gameObject(), "RoomChangeFlash", {1080, 1920},
                                                  {1, 1, 1, 0.35f})
                               ->gameObject();
    fp->changeRoomFlash->SetActive(false);
    overlay->gameObject().SetActive(false);
    return fp;
}

} // namespace

MuseumController* BuildMuseumWorld(engine::Scene& scene, engine::GameObject& canvas)
{
    const MuseumLayout& layout = MuseumLayout::Default();
    GameObject* root = GameObject::CreateIn(scene, "MuseumWorld");

    engine::RenderSettings::SetAmbientLight({0.50f, 0.48f, 0.46f, 1});
    GameObject* sun = GameObject::Create("Light", root);
    sun->transform().localRotation = engine::Quaternion::Euler(55, -35, 0);
    sun->AddComponent<engine::Light>()->intensity = 0.8f;

    const MuseumRoomLayout& first = layout.rooms.front();
    const float left = static_cast<float>(first.pivot.x) - 0.5f, near = static_cast<float>(first.pivot.y) - 0.5f;
    CameraController* camera = BuildMuseumCamera(
        root, {left + 1, left + static_cast<float>(first.size.x) - 1, near + 1, near + static_cast<float>(first.size.y) - 1,
               6, 18});

    GameObject* gridObject = GameObject::Create("MuseumGrid", root);
    GameObject* origin = GameObject::Create("GridOrigin", root);
    auto* stash = gridObject->AddComponent<MuseumInventoryManager>();
    auto* gridModel = gridObject->AddComponent<MuseumGridModel>();
    auto* grid = gridObject->AddComponent<MuseumGrid>();
    grid->gridObjectsRoot = gridObject;

    // The rooms, their model and their controller.
    static const engine::Color floorColours[] = {{0.74f, 0.66f, 0.55f, 1}, {0.70f, 0.64f, 0.58f, 1},
                                                 {0.66f, 0.60f, 0.50f, 1}, {0.72f, 0.62f, 0.52f, 1},
                                                 {0.76f, 0.70f, 0.60f, 1}};
    GameObject* roomsRoot = GameObject::Create("MuseumRooms", root);
    auto* model = roomsRoot->AddComponent<MuseumRoomModel>();
    model->gridModel = gridModel;
    model->fullDimensions = layout.gridDimensions;
    for (size_t i = 0; i < layout.rooms.size(); ++i)
        model->expansionsList.push_back(BuildRoom(roomsRoot, layout.rooms[i], floorColours[i % 5]));
    for (size_t i = 0; i < layout.rooms.size(); ++i)
    {
        const MuseumRoomLayout& row = layout.rooms[i];
        MuseumRoomConfig* room = model->expansionsList[i];
        auto rooms = [&](const std::vector<int>& indices)
        {
            std::vector<MuseumRoomConfig*> found;
            for (int index : indices)
                found.push_back(model->expansionsList[static_cast<size_t>(index)]);
            return found;
        };
        room->backRooms = rooms(row.backRooms);
        room->rightRooms = rooms(row.rightRooms);
        room->frontRooms = rooms(row.frontRooms);
        room->leftRooms = rooms(row.leftRooms);
        if (row.nextExpansion >= 0)
        {
            MuseumRoomConfig* larger = model->expansionsList[static_cast<size_t>(row.nextExpansion)];
            room->roomNextExpansion = larger;
            // Its signs stand on the part of the larger room beyond this one.
            const float x = static_cast<float>(row.pivot.x + row.size.x + larger->gridPivot.x + larger->gridDimensions.x) / 2 - 0.5f;
            const float z = static_cast<float>(larger->gridPivot.y) + static_cast<float>(larger->gridDimensions.y) / 2 - 0.5f;
            room->upgradeBottomButton = RoomSign("UpgradeButtonBottom", &room->gameObject(), {x, 0.12f, z});
            room->upgradeTopButton = RoomSign("UpgradeButtonTop", &room->gameObject(), {x, WallHeight + 0.4f, z});
        }
    }
    auto* rooms = roomsRoot->AddComponentWithInit<MuseumRoomController>(
        [&](MuseumRoomController& c)
        {
            c.gridOrigin = &origin->transform();
            c.cameraController = camera;
            c.model = model;
            c.grid = grid;
        });
    auto* walkable = roomsRoot->AddComponent<MuseumWalkableArea>();
    walkable->rooms = rooms;
    walkable->grid = grid;

    // The walking body and its eye, switched on in first person.
    GameObject* avatarObject = GameObject::Create("Avatar", root);
    GameObject* holder = GameObject::Create("CameraHolder", avatarObject);
    holder->transform().localPosition = {0, EyeHeight, 0};
    holder->SetTag("MainCamera");
    auto* eye = holder->AddComponent<engine::Camera>();
    eye->backgroundColor = {0.16f, 0.13f, 0.11f, 1};
    eye->fieldOfView = 70;
    auto* avatar = avatarObject->AddComponent<AvatarController>();
    avatar->CameraPosition = &holder->transform();
    avatar->surface = walkable;

    MuseumPanel* panel = BuildHud(canvas, rooms, model, stash, gridModel);
    FirstPersonPanel* firstPerson = BuildFirstPersonOverlay(canvas);
    // Last, so that the grid and the rooms have woken before it sets them up.
    auto* controller = GameObject::Create("MuseumController", root)->AddComponentWithInit<MuseumController>(
        [&](MuseumController& c)
        {
            c.museumGrid = grid;
            c.museumPanel = panel;
            c.firstPersonPanel = firstPerson;
            c.avatarController = avatar;
            c.cameraController = camera;
            c.museumGridModel = gridModel;
            c.museumRoomController = rooms;
        });
    panel->museumController = controller;
    panel->inventoryScreen->museumController = controller;
    firstPerson->controller = controller;
    return controller;
}

void AttachMuseumShell(MuseumController& controller, engine::GameObject* sharedPanel, engine::GameObject* navigationBar)
{
    controller.commomPanel = sharedPanel;
    if (controller.museumPanel)
        controller.museumPanel->navigationBar = navigationBar;
}

} // namespace Cretavale::Museum
