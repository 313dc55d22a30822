/*
 * Builds the museum's 3D world and its interface in code. BuildMuseumWorld runs the sequence:
 * light, camera, grid and the rooms from MuseumLayout::Default(), then the visitors and the
 * walking avatar, then the HUD, the safe's counter and the first-person overlay on the canvas, and
 * the MuseumController at the end. The helpers hand back raw pointers to components, and the
 * builders wire these into one another's fields. The order matters: links between rooms need the
 * whole room list, the room tabs are made from that list, and the links back to the controller
 * wait until it exists.
 */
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
#include "ads/button/RewardedAdButton.h"
#include "museum/decorations/DecorationPointsService.h"
#include "museum/rooms/MuseumRoomButton.h"
#include "museum/scene/DecorationShopScreen.h"
#include "museum/scene/MuseumHudWidgets.h"
#include "screens/ModalService.h"
#include "framework/GameServices.h"
#include "museum/safe/MuseumSafe.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "museum/scene/FirstPersonPanel.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumInventoryScreen.h"
#include "museum/scene/MuseumPanel.h"
#include "museum/visitors/Visitors.h"
#include "museum/visitors/VisitorOffersScreens.h"
#include "museum/walk/AvatarController.h"
#include "museum/grid/MuseumGridObject.h"
#include "framework/GameServices.h"

namespace Cretavale::Museum
{

using engine::GameObject;
using engine::Vector3;
using engine::ui::UiBuilder;

namespace
{

// The walls stand from y 0 to 2.5. The ceiling, the rooftop and the upper signs are placed
// relative to this height, so they move along when it changes.
constexpr float WallHeight = 2.5f;
// The thickness goes outward from the edge of the room's floor, so a wall takes no space from the
// room's own cells.
constexpr float WallThickness = 0.3f;
constexpr float EyeHeight = 1.6f;

using PopupLook::Localize;

// The label is the text the button is created with; the key is then bound to the Text found among
// the button's children. A button without such a Text is still returned, just not localized. The
// result is the Button itself, so callers that need the object take gameObject() from it.
engine::ui::Button* LocalizedButton(GameObject& parent, const char* name, const char* label, const char* key,
                                    std::function<void()> onClick, engine::Vector2 size, engine::Vector2 position)
{
    auto* button = UiBuilder::CreateButton(parent, name, label, std::move(onClick), size, position);
    if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        Localize(*text, key);
    return button;
}

// A cube scaled to the wanted size, so size is in the parent's units and centre is the middle of
// the block, not its foot: a wall 2.5 high has its centre at y 1.25.
GameObject* Block(const char* name, GameObject* parent, Vector3 centre, Vector3 size,
                  const std::shared_ptr<engine::Material>& material, bool collider = true)
{
    GameObject* block = engine::CreatePrimitive(engine::PrimitiveType::Cube, name, parent, material);
    block->transform().localPosition = centre;
    block->transform().localScale = size;
    // The cube may come with a collider. Blocks that are just for show, such as the signs' faces
    // or the roof, drop it so that they don't take part in physics or catch taps meant for
    // something else.
    if (!collider)
        if (auto* c = block->GetComponent<engine::Collider>())
            GameObject::Destroy(c);
    return block;
}

// A sign for a room: green where the room is open (tap: go there), gold where it can be bought (tap: the
// offer), grey where it is still locked.
MuseumRoomButton* RoomSign(const char* name, GameObject* parent, Vector3 at)
{
    // The three materials are function-local statics, created at the first sign and shared by the
    // later ones. A colour changed on one of them at run time would change on the other signs too.
    static const auto selectMaterial = engine::Material::Create("MuseumRoomSignOpen", {0.30f, 0.66f, 0.34f, 1});
    static const auto unlockMaterial = engine::Material::Create("MuseumRoomSignBuy", {0.95f, 0.72f, 0.16f, 1});
    static const auto lockedMaterial = engine::Material::Create("MuseumRoomSignLocked", {0.45f, 0.45f, 0.47f, 1});
    GameObject* sign = GameObject::Create(name, parent);
    sign->transform().localPosition = at;
    auto* button = sign->AddComponent<MuseumRoomButton>();
    auto* box = sign->AddComponent<engine::BoxCollider>();
    // The sign has one box of its own for all three states, because the coloured blocks carry no
    // collider. It spans y 0 to 0.8 and is 1.4 wide, a little larger than the 1.2 wide block,
    // which stands from y 0.05 to 0.55.
    box->size = {1.4f, 0.8f, 1.4f};
    box->center = {0, 0.4f, 0};
    // The three blocks fill the same space, so no more than one of them should show at a time; the
    // button's state picks it.
    button->selectRoomButton = Block("Open", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, selectMaterial, false);
    button->unlockRoomButton = Block("Buy", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, unlockMaterial, false);
    button->lockedRoomButton = Block("Locked", sign, {0, 0.3f, 0}, {1.2f, 0.5f, 1.2f}, lockedMaterial, false);
    // Set after the three blocks are assigned, since the state is about them. A new sign starts as
    // locked until something sets another state.
    button->SetState(MuseumRoomButton::State::Locked);
    return button;
}

// Builds one room as a child of parent, in grid units: one cell is one unit, and the layout's y
// runs along world z. It fills in the room's own data, its shell, its spawn points and its two
// signs; the links to neighbouring rooms are left to BuildMuseumWorld, since those rooms may not
// exist yet.
MuseumRoomConfig* BuildRoom(GameObject* parent, const MuseumRoomLayout& layout, engine::Color floorColour)
{
    static const auto wallMaterial = engine::Material::Create("MuseumWall", {0.86f, 0.82f, 0.74f, 1});
    static const auto foundationMaterial = engine::Material::Create("MuseumFoundation", {0.50f, 0.47f, 0.43f, 1});
    static const auto ceilingMaterial = engine::Material::Create("MuseumCeiling", {0.93f, 0.91f, 0.86f, 1});
    static const auto roofMaterial = engine::Material::Create("MuseumRooftop", {0.62f, 0.30f, 0.22f, 1});
    // The floor is the one material made per room, because its colour differs; the room's id keeps
    // the material names apart. The four above are shared between the rooms.
    const auto floorMaterial = engine::Material::Create("MuseumFloor_" + layout.id, floorColour);

    GameObject* object = GameObject::Create("Room_" + layout.id, parent);
    auto* room = object->AddComponent<MuseumRoomConfig>();
    room->id = layout.id;
    room->roomName = layout.nameKey;
    room->dinoLimit = layout.dinoLimit;
    room->decorationLimit = layout.decorationLimit;
    // The room's area and its grid area start out identical: same pivot, same size. The geometry
    // below is worked out from the layout, while the visitors' bounds are read back from gridPivot
    // and gridDimensions.
    room->roomPivot = room->gridPivot = layout.pivot;
    room->roomDimensions = room->gridDimensions = layout.size;

    // Cells are centred on whole coordinates, so a room begins half a cell before its pivot.
    // ROOM_2 with pivot 12 and width 12 covers cells 12 to 23, hence x from 11.5 to 23.5 with its
    // centre at 17.5. Without the half cell, objects would stand off by 0.5 from the floor.
    const float left = static_cast<float>(layout.pivot.x) - 0.5f, near = static_cast<float>(layout.pivot.y) - 0.5f;
    const float w = static_cast<float>(layout.size.x), d = static_cast<float>(layout.size.y);
    const float cx = left + w / 2, cz = near + d / 2;
    GameObject* floor = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Floor", object, floorMaterial);
    // The plane primitive is taken as 10 units wide at scale 1, so a 12 cell room gets scale 1.2.
    // It lies slightly under y 0, below the foundation's underside, so the two faces don't
    // coincide.
    floor->transform().localScale = {w / 10, 1, d / 10};
    floor->transform().localPosition = {cx, -0.02f, cz};
    room->floor = floor;
    const float wy = WallHeight / 2, t = WallThickness;
    // The back and front walls are longer by one thickness at both ends (12.6 for a room of 12)
    // and so close the corners. The side walls keep the bare depth and meet them without
    // overlapping. The inner faces lie exactly on the floor's edge.
    room->backWall = Block("BackWall", object, {cx, wy, near - t / 2}, {w + 2 * t, WallHeight, t}, wallMaterial);
    room->frontWall = Block("FrontWall", object, {cx, wy, near + d + t / 2}, {w + 2 * t, WallHeight, t}, wallMaterial);
    room->leftWall = Block("LeftWall", object, {left - t / 2, wy, cz}, {t, WallHeight, d}, wallMaterial);
    room->rightWall = Block("RightWall", object, {left + w + t / 2, wy, cz}, {t, WallHeight, d}, wallMaterial);
    // The foundation fills y 0 to 0.12, which is why the lower signs stand at 0.12. The ceiling
    // takes 2.5 to 2.6 and the rooftop 2.625 to 2.875, with an overhang of 0.2 on each side; the
    // upper signs at 2.9 just clear it. Changing one of these heights means checking the signs.
    room->foundation = Block("Foundation", object, {cx, 0.06f, cz}, {w, 0.12f, d}, foundationMaterial, false);
    room->ceiling = Block("Ceiling", object, {cx, WallHeight + 0.05f, cz}, {w, 0.1f, d}, ceilingMaterial, false);
    room->rooftop = Block("Rooftop", object, {cx, WallHeight + 0.25f, cz}, {w + 0.4f, 0.25f, d + 0.4f}, roofMaterial,
                          false);

    GameObject* centre = GameObject::Create("RoomCenter", object);
    centre->transform().localPosition = {cx, 0, cz};
    // Both references share one transform at the middle of the floor, so moving it moves the
    // room's centre and the camera's reference together.
    room->roomCenterPosition = room->cameraPositionRef = &centre->transform();
    // Two places to start the walk, near the back wall, looking into the room.
    for (float side : {-1.5f, 1.5f})
    {
        GameObject* spawn = GameObject::Create("Spawn", object);
        spawn->transform().localPosition = {cx + side, 0, near + 1.2f};
        // VisitorRoomOf uses these same points as the visitors' entrances and exits, so moving
        // them shifts the visitors' doors as well as the start of the walk.
        room->roomSpawns.push_back(&spawn->transform());
    }
    room->bottomButton = RoomSign("RoomButtonBottom", object, {cx, 0.12f, cz});
    room->topButton = RoomSign("RoomButtonTop", object, {cx, WallHeight + 0.4f, cz});
    return room;
}

} // namespace

// The layout is built at the first call and the same constant object is returned from then on, so
// holding the reference is fine.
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
    panel->inventoryManager = stash;
    panel->gridModel = gridModel;

    // The exhibition overlay and the customization overlay further down are siblings of the same
    // size, and their first buttons share the place {-390, -660}. That works as long as just one
    // of the two is shown; the customization overlay starts hidden.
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

    // The settings, from the museum's own screen.
    LocalizedButton(exhibition->gameObject(), "SettingsButton", "Settings", "MuseumSettingsLocaleKey", [] {
        // The service is looked up at the time of the press, so it need not be registered when the
        // HUD is built. Without it the press does nothing.
        if (auto modals = ServiceLocator::GameServices::GetService<ModalService>())
            modals->ShowSettingsModal();
    }, {200, 80}, {-400, 390});

    auto* customization = UiBuilder::CreateRect(canvas, "CustomizationUI", {1080, 1920});
    panel->customizationUI = &customization->gameObject();
    LocalizedButton(customization->gameObject(), "StashScreenButton", "Stash", "MuseumStashScreenLocaleKey",
                    [panel] { panel->OpenInventoryScreen(); }, {240, 110}, {-390, -660});
    panel->decorStoreButton = &LocalizedButton(customization->gameObject(), "DecorStoreButton", "Decorations",
                                               "DecorationShopOpenLocaleKey",
                                               [panel] { panel->SetDecorationShopUI(true); }, {240, 110}, {-130, -660})
                                   ->gameObject();
    customization->gameObject().SetActive(false);

    // The upgrade HUD: the progress towards the next room with the points holders, the next room's offer, the tip
    // or the every-room-is-open text below, and the object counters of edit mode above.
    auto* upgradeHud = UiBuilder::CreateRect(canvas, "UpgradeHud", {1040, 150}, {0, 700});
    panel->upgradeHud = &upgradeHud->gameObject();
    auto* hudContent = UiBuilder::CreateRect(upgradeHud->gameObject(), "Content", {1040, 150});
    {
        auto* barFrame = UiBuilder::CreateRect(hudContent->gameObject(), "UpgradeProgressBar", {1000, 40}, {0, 50});
        auto* bar = barFrame->gameObject().AddComponent<MuseumUpgradeProgressBar>();
        bar->roomModel = model;
        bar->rooms = rooms;
        // The bar has two faces in one frame, the running progress and the text for a finished
        // museum. The fill is 996 × 36 inside 1000 × 40, which leaves a rim of 2 around it.
        auto* normal = UiBuilder::CreateImage(barFrame->gameObject(), "Normal", {1000, 40}, {0.2f, 0.15f, 0.1f, 0.8f});
        bar->normalProgressBarGroup = &normal->gameObject();
        bar->progressBar = UiBuilder::CreateImage(normal->gameObject(), "Fill", {996, 36}, {0.55f, 0.85f, 0.35f, 1});
        bar->progressBar->SetType(engine::ui::Image::Type::Filled);
        bar->progressText = UiBuilder::CreateText(normal->gameObject(), "ProgressText", "0%", 30, {200, 40});
        auto* maxed = UiBuilder::CreateText(barFrame->gameObject(), "Maxed", "", 30, {1000, 40});
        Localize(*maxed, "MuseumMaxedLocaleKey");
        bar->maxedProgressBarGroup = &maxed->gameObject();
        int i = 0;
        // One holder per category, in the order of ValidCategories. The x positions run -375,
        // -125, 125, 375, so holders 240 wide keep a gap of 10. A fourth one ends at 495, inside
        // the content's half width of 520; a fifth would be centred at 625 and fall outside.
        for (DecorationPointCategory category : DecorationPointsService::ValidCategories)
        {
            const std::string name = std::string("PointsHolder_") + DecorationPointCategoryName(category);
            // Created without a listener because the holder that should answer the tap is a
            // component of this very button and can be added only afterwards.
            auto* button = UiBuilder::CreateButton(hudContent->gameObject(), name, "", nullptr, {240, 70},
                                                   {-375.f + 250.f * static_cast<float>(i++), -20});
            auto* holder = button->gameObject().AddComponent<DecorationPointsHolder>();
            // The listener keeps a handle instead of the raw pointer and asks it again at each
            // tap; if it gives null, the tap is ignored.
            engine::Handle<DecorationPointsHolder> handle(holder);
            button->onClick.AddListener([handle] { if (auto* h = handle.Get()) h->OnTapped(); });
            holder->category = category;
            holder->roomModel = model;
            holder->rooms = rooms;
            GameObject& root = button->gameObject();
            auto* incomplete = UiBuilder::CreateRect(root, "Incomplete", {240, 70});
            // The holder has three groups in the same place, for incomplete, complete and maxed,
            // and the holder's own logic decides between them. The green background for
            // customization mode is a child of the incomplete group, so it is hidden whenever that
            // group is.
            holder->incompleteStateGroup = &incomplete->gameObject();
            holder->completeCustomizationModeBackground =
                &UiBuilder::CreateImage(incomplete->gameObject(), "CompleteBackground", {240, 70}, {0.3f, 0.6f, 0.25f, 0.6f})
                     ->gameObject();
            auto* label = UiBuilder::CreateText(incomplete->gameObject(), "Category", "", 22, {240, 30}, {0, 20});
            Localize(*label, (std::string("DecorationCategory") + DecorationPointCategoryName(category) + "LocaleKey").c_str());
            holder->currentPointsText = UiBuilder::CreateText(incomplete->gameObject(), "Current", "0", 28, {110, 36}, {-40, -14});
            // The slash belongs to this text, so the two labels side by side read as one, \"0/0\"
            // at the start. Whatever updates the required points has to keep it.
            holder->requiredPointsText = UiBuilder::CreateText(incomplete->gameObject(), "Required", "/0", 28, {110, 36}, {50, -14});
            auto* complete = UiBuilder::CreateImage(root, "Complete", {240, 70}, {0.3f, 0.6f, 0.25f, 1});
            holder->completeStateGroup = &complete->gameObject();
            auto* tick = UiBuilder::CreateText(complete->gameObject(), "Done", "", 26, {240, 70});
            Localize(*tick, (std::string("DecorationCategory") + DecorationPointCategoryName(category) + "LocaleKey").c_str());
            auto* maxedHolder = UiBuilder::CreateRect(root, "Maxed", {240, 70});
            holder->maxedStateGroup = &maxedHolder->gameObject();
            holder->unselectedOverlay = &UiBuilder::CreateImage(root, "Unselected", {240, 70}, {0, 0, 0, 0.5f})->gameObject();
            holder->unselectedOverlay->SetActive(false);
        }
    }
    {
        GameObject& content = hudContent->gameObject();
        // The widget's fields are filled inside the callback. It captures this function's locals
        // by reference, so it is good only while this call runs; listeners that stay behind, such
        // as the one on the upgrade button, copy their pointers instead.
        auto* hud = upgradeHud->gameObject().AddComponentWithInit<MuseumUpgradeHUD>(
            [&](MuseumUpgradeHUD& h)
            {
                h.content = &content;
                h.roomModel = model;
                h.rooms = rooms;
                // The next room's offer, over the bar and the holders.
                auto* overlay = UiBuilder::CreateImage(content, "UpgradeOverlay", {1040, 150},
                                                       {0.30f, 0.23f, 0.16f, 0.96f});
                h.upgradeOverlay = &overlay->gameObject();
                auto* ready = UiBuilder::CreateText(overlay->gameObject(), "ReadyText", "A new room can open!", 36,
                                                    {620, 60}, {-190, 30});
                ready->SetColor(PopupLook::Paper);
                Localize(*ready, "MuseumUpgradeReadyLocaleKey");
                h.upgradeCostText = UiBuilder::CreateText(overlay->gameObject(), "CostText", "", 30, {620, 50},
                                                          {-190, -30});
                h.upgradeCostText->SetColor(PopupLook::Amber);
                auto* open = LocalizedButton(overlay->gameObject(), "MuseumUpgradeButton", "Open",
                                             "MuseumUpgradeOpenLocaleKey", nullptr, {300, 110}, {330, 0});
                // The same pattern as with the points holders: the button comes first with no
                // action, then gets the component, then a listener that calls it.
                auto* upgrade = open->gameObject().AddComponent<MuseumUpgradeButton>();
                open->onClick.AddListener([upgrade] { upgrade->OnPressed(); });
                // Below: what opens the next room, or that every room is open.
                auto* bottom = UiBuilder::CreateImage(content, "BottomTextHolder", {1000, 56},
                                                      {0.20f, 0.16f, 0.12f, 0.80f}, nullptr, {0, -105});
                h.bottomTextHolder = &bottom->gameObject();
                h.tipLabel = UiBuilder::CreateText(bottom->gameObject(), "TipText", "", 28, {980, 50});
                h.tipLabel->SetColor(PopupLook::Paper);
                h.tipText = &h.tipLabel->gameObject();
                auto* maxed = UiBuilder::CreateText(bottom->gameObject(), "MaxedText", "Every room is open!", 28,
                                                    {980, 50});
                maxed->SetColor(PopupLook::Paper);
                Localize(*maxed, "MuseumMaxedLocaleKey");
                h.maxedText = &maxed->gameObject();
                // Above, in edit mode: the placed objects against the museum's limits (after the guided
                // onboarding, MuseumPanel::SetCustomizationMode).
                auto* counterUi = UiBuilder::CreateRect(content, "GridObjectCounterUI", {500, 60}, {0, 160});
                h.gridObjectCounterUI = &counterUi->gameObject();
                auto* counters = UiBuilder::CreateRect(counterUi->gameObject(), "ObjectCounters", {500, 60});
                panel->customizationObjectCounterGroup = &counters->gameObject();
                for (bool decoration : {false, true})
                {
                    // Both counters are components on the one ObjectCounters object and differ by
                    // isDecoration: the first pass makes the dinosaurs' counter at x -125, the
                    // second the decorations' at 125. Looking a counter up by type on this object
                    // would therefore find two.
                    auto* counter = counters->gameObject().AddComponent<GridObjectCounter>();
                    counter->isDecoration = decoration;
                    counter->gridModel = gridModel;
                    // The grid is not among this function's parameters, so it comes from the
                    // singleton. BuildMuseumWorld adds the MuseumGrid component before it calls
                    // BuildHud; the other way round there would be no grid to fetch here.
                    counter->grid = MuseumGrid::Instance();
                    counter->roomModel = model;
                    counter->counterText = UiBuilder::CreateText(counters->gameObject(),
                                                                 decoration ? "DecorationCounter" : "DinoCounter", "",
                                                                 36, {240, 60}, {decoration ? 125.f : -125.f, 0});
                }
                counters->gameObject().SetActive(false);
            });
        panel->upgradeHudWidget = hud;
    }

    // The timers over decorations under construction stand below the rest of the HUD.
    panel->constructionLayer = &UiBuilder::CreateRect(canvas, "ConstructionTimers", {1080, 1920})->gameObject();

    // The decoration shop: a backdrop that closes it and the strip of cards.
    auto* shopRoot = UiBuilder::CreateRect(canvas, "DecorationShop", {1080, 1920});
    auto* shop = shopRoot->gameObject().AddComponent<DecorationShopScreen>();
    shop->museumPanel = panel;
    {
        // The backdrop is a button over the whole screen size, so a press beside the strip closes
        // the shop. It goes through the panel, like the exit button, so that both ways out take
        // the same path.
        UiBuilder::CreateButton(shopRoot->gameObject(), "Backdrop", "", [panel] { panel->SetDecorationShopUI(false); },
                                {1080, 1920}, {0, 0});
        auto* strip = UiBuilder::CreateImage(shopRoot->gameObject(), "ShopPanel", {1060, 560},
                                             {0.30f, 0.23f, 0.16f, 0.97f}, nullptr, {0, -560});
        auto* title = UiBuilder::CreateText(strip->gameObject(), "Title", "Decorations", 40, {600, 60}, {-200, 240});
        Localize(*title, "DecorationShopTitleLocaleKey");
        LocalizedButton(strip->gameObject(), "ExitButton", "Close", "MuseumCloseLocaleKey",
                        [panel] { panel->SetDecorationShopUI(false); }, {220, 80}, {390, 240});
        auto* viewport = UiBuilder::CreateRect(strip->gameObject(), "ShopList", {1020, 440}, {0, -30});
        auto* scroll = viewport->gameObject().AddComponent<StashScrollRect>();
        // With vertical movement off, the strip scrolls sideways only. The cards aren't made here:
        // the scroll's content is handed to the shop as their parent.
        scroll->vertical = false;
        scroll->viewport = viewport;
        scroll->content = UiBuilder::CreateRect(viewport->gameObject(), "Content", {1020, 420});
        shop->cardParent = &scroll->content->gameObject();
    }
    shopRoot->gameObject().SetActive(false);
    panel->decorationShop = shop;

    // The hurry offer of a decoration under construction.
    auto* speedUpFrame = UiBuilder::CreateImage(canvas, "SpeedUpPopup", {860, 640}, {0.24f, 0.18f, 0.13f, 0.97f});
    auto* speedUp = speedUpFrame->gameObject().AddComponent<SpeedUpDecorationPopup>();
    {
        auto* title = UiBuilder::CreateText(speedUpFrame->gameObject(), "Title", "Finish now?", 44, {780, 80}, {0, 240});
        Localize(*title, "DecorationSpeedUpTitleLocaleKey");
        speedUp->timeText = UiBuilder::CreateText(speedUpFrame->gameObject(), "TimeText", "", 40, {400, 60}, {0, 160});
        // One handle serves the hurry, the ad and the close listeners. Each of them asks it for
        // the popup at the time of the event, which matters most for the ad, whose result arrives
        // some time after the press.
        engine::Handle<SpeedUpDecorationPopup> handle(speedUp);
        auto* hurry = LocalizedButton(speedUpFrame->gameObject(), "HurryButton", "Finish", "DecorationSpeedUpLocaleKey",
                                      [handle] { if (auto* p = handle.Get()) p->OnHurryClicked(); }, {360, 120}, {-190, 20});
        speedUp->hcPurchaseButtonGameObject = &hurry->gameObject();
        speedUp->hcCostLabel = UiBuilder::CreateText(hurry->gameObject(), "CostText", "", 30, {300, 40}, {0, -40});
        auto* ad = CreateRewardedAdButton(speedUpFrame->gameObject(), RewardedAdContext::HURRY_DECOR,
                                          Trinkets::TrinketType::TIME, {190, 20}, {360, 120});
        ad->onVideoAdWatched.AddListener([handle](bool watched) { if (auto* p = handle.Get()) p->OnAdWatched(watched); });
        LocalizedButton(speedUpFrame->gameObject(), "CloseButton", "Close", "MuseumCloseLocaleKey",
                        [handle] { if (auto* p = handle.Get()) p->ClosePopup(); }, {300, 100}, {0, -220});
    }
    speedUpFrame->gameObject().SetActive(false);
    panel->speedUpPopup = speedUp;

    // The room tabs, one per room in the list's order.
    auto* tabs = UiBuilder::CreateRect(canvas, "RoomTabs", {1000, 100}, {0, -540});
    auto* control = tabs->gameObject().AddComponent<RoomControlUI>();
    control->rooms = rooms;
    control->model = model;
    // The tabs are made once from the list as it stands now, so the rooms must be in it already; a
    // room added later would get no tab here.
    const auto& rows = model->expansionsList;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        RoomControlUI::Tab tab;
        tab.roomConfig = rows[i];
        // Centres the row around 0 with a step of 190. Five rooms give (i - 2) × 190, that is
        // -380, -190, 0, 190 and 380, and the outer edges at 470 fit the half width of 500. With
        // six the edge would reach 565. An empty list never enters the loop, so the size minus one
        // can't wrap around.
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
    panel->customizationButton = LocalizedButton(canvas, "EditButton", "Edit", "MuseumEditLocaleKey",
                                                 [panel] { panel->ToggleCustomizationMode(); }, {240, 110}, {390, -660});
    panel->customizationButtonLabel = panel->customizationButton->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    // Four buttons 230 wide at -360, -120, 120 and 360 leave gaps of 10 and end at 475, within the
    // bar's half width of 500. The bar starts hidden.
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
    // The panel keeps the stash button as a Button but the cancel button below as a GameObject, so
    // the two are switched through different calls.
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
    // The message and the cost are placeholders until the popup is filled. Buying and closing go
    // through the panel, which also holds the popup.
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
            // Makes one tab button with two marks in the same place, one for the selected and one
            // for the deselected state, and returns them in that order. The std::tie assignments
            // below rely on it: swapping the pair would light the wrong tab.
            auto tab = [&](const char* name, const char* label, const char* key, float x, auto onPress)
            {
                auto* button = LocalizedButton(strip->gameObject(), name, label, key, onPress, {300, 80}, {x, 180});
                auto* on = UiBuilder::CreateImage(button->gameObject(), "Selected", {300, 8}, {1, 0.85f, 0.35f, 1},
                                                  nullptr, {0, -44});
                auto* off = UiBuilder::CreateImage(button->gameObject(), "Deselected", {300, 8},
                                                   {0.5f, 0.45f, 0.4f, 1}, nullptr, {0, -44});
                return std::pair{&on->gameObject(), &off->gameObject()};
            };
            // The listeners outlive this callback, so they copy a plain pointer to the screen and
            // use none of the callback's references.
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

// The safe's counter on the HUD, below the museum's upgrade bar beside the level: what the vault holds and its fill bar, the full-safe
// text once it is full, a marker while there is something to collect; a tap opens the safe.
MuseumSafe* BuildSafe(GameObject& canvas, CameraController* camera)
{
    auto* background = UiBuilder::CreateImage(canvas, "MuseumSafe", {280, 150}, {0.20f, 0.16f, 0.12f, 0.85f},
                                              nullptr, {-90, 490});
    GameObject& object = background->gameObject();
    // The object stays inactive until its parts are wired and is switched on at the end. That way
    // the safe's component is not active while its label, bar or marker are still unset; a new
    // part belongs between the two calls.
    object.SetActive(false);
    auto* safe = object.AddComponent<MuseumSafe>();
    safe->indicatorBackground = background;
    safe->safePivot = &object;
    safe->cameraController = camera;
    auto* title = UiBuilder::CreateText(object, "Title", "Safe", 28, {260, 40}, {0, 48});
    title->SetColor(PopupLook::Paper);
    Localize(*title, "MuseumSafeTitleLocaleKey");
    safe->amountText = UiBuilder::CreateText(object, "AmountText", "0", 40, {260, 56}, {0, 2});
    safe->amountText->SetColor(PopupLook::Paper);
    auto* bar = UiBuilder::CreateImage(object, "Bar", {240, 22}, {0.35f, 0.30f, 0.26f, 1}, nullptr, {0, -50});
    safe->barAmountHolder = &bar->gameObject();
    safe->barAmount = UiBuilder::CreateImage(bar->gameObject(), "Fill", {240, 22}, PopupLook::Amber);
    // As a filled image the bar grows by its fill amount and keeps its size. It starts at 0,
    // empty, to match the amount text \"0\".
    safe->barAmount->SetType(engine::ui::Image::Type::Filled);
    safe->barAmount->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    safe->barAmount->SetFillAmount(0);
    safe->hasRewardToCollectIndicator =
        &UiBuilder::CreateImage(object, "Marker", {36, 36}, {0.85f, 0.15f, 0.1f, 1}, nullptr, {125, 60})->gameObject();
    safe->hasRewardToCollectIndicator->SetActive(false);
    // The button sits on the background's own object, next to the safe, so the whole counter is
    // the tap area and the two components live and go together.
    auto* button = object.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(background);
    button->onClick.AddListener([safe] { safe->OnSafeClicked(); });
    object.SetActive(true);
    return safe;
}

FirstPersonPanel* BuildFirstPersonOverlay(GameObject& canvas)
{
    // The panel component is on the canvas and not on the overlay it controls, so it stays active
    // while the overlay is switched off.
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
    // A half-transparent white sheet over the screen size, kept outside WalkButtons, so hiding
    // those buttons doesn't affect it. It starts hidden.
    fp->changeRoomFlash = &UiBuilder::CreateImage(overlay->gameObject(), "RoomChangeFlash", {1080, 1920},
                                                  {1, 1, 1, 0.35f})
                               ->gameObject();
    fp->changeRoomFlash->SetActive(false);
    overlay->gameObject().SetActive(false);
    return fp;
}

// The visitors follow the room on show: a new room stops the old room's visitors and starts its own.
class MuseumVisitorsDirector final : public engine::Behaviour
{
public:
    MuseumRoomController* rooms = nullptr;
    VisitorsManager* visitors = nullptr;

protected:
    // Compares the current room with the last one once per frame instead of waiting for an event.
    // From no room to A it stops and starts with false, from A to B with true, from B to no room
    // it just stops. Coming back from no room counts as a first room again.
    void Update() override
    {
        MuseumRoomConfig* room = rooms ? rooms->CurrentRoom() : nullptr;
        // While there is no visitors manager this returns before shown_ is updated, so the room is
        // still treated as new once the manager is set.
        if (!visitors || room == shown_)
            return;
        const bool firstRoom = shown_ == nullptr;
        shown_ = room;
        visitors->StopVisitors();
        if (room)
            visitors->StartVisitors(!firstRoom);
    }

private:
    MuseumRoomConfig* shown_ = nullptr;
};

// The room on show as its visitors see it: its floor, two doors by the back wall, a few points of interest, and
// what stands on it.
VisitorRoom VisitorRoomOf(const MuseumRoomController& rooms, const MuseumGrid& grid)
{
    VisitorRoom room;
    const MuseumRoomConfig* config = rooms.CurrentRoom();
    if (!config)
        return room;
    // The same half-cell shift as in BuildRoom; the two must agree, or the visitors' bounds would
    // no longer match the floor and walls.
    const float left = static_cast<float>(config->gridPivot.x) - 0.5f;
    const float near = static_cast<float>(config->gridPivot.y) - 0.5f;
    const float w = static_cast<float>(config->gridDimensions.x), d = static_cast<float>(config->gridDimensions.y);
    room.minX = left, room.minZ = near, room.maxX = left + w, room.maxZ = near + d;
    for (const engine::Transform* spawn : config->roomSpawns)
    {
        room.spawnPoints.push_back(spawn->position());
        room.exits.push_back(spawn->position());
    }
    const float cx = left + w / 2, cz = near + d / 2;
    // The centre and four points at 0.3 of the room's size from it. In ROOM_1 the centre is 5.5
    // and the offset 3.6, so they lie at 1.9 and 9.1 on both axes. The fractions scale with the
    // room: in ROOM_5 the x offset is 6.
    for (auto [x, z] : {std::pair{0.0f, 0.0f}, {-0.3f, -0.3f}, {0.3f, -0.3f}, {-0.3f, 0.3f}, {0.3f, 0.3f}})
        room.waypoints.push_back({cx + x * w, 0, cz + z * d});
    for (MuseumGridObject* object : grid.gridObjectsList)
    {
        // The grid's list covers the whole museum, so objects of other rooms are left out, and so
        // is an object that is selected at the moment.
        if (!object || object->roomId != config->id || object->isSelected)
            continue;
        VisitorRoom::Exhibit exhibit;
        exhibit.object = &object->gameObject();
        exhibit.isPedestal = !object->IsDecoration();
        // The box starts inside out, so the first cell replaces both corners whatever its
        // coordinates. An object at x 3, z 4 with the cells (0, 0) and (1, 0) ends up with x from
        // 2.5 to 4.5 and z from 3.5 to 4.5. The height is a fixed 0 to 1.5 and doesn't follow the
        // object.
        engine::Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 1.5f, -1e9f};
        for (const Vector3Int& cell : object->GetCoordinates())
        {
            const Vector3Int at = object->currentCoordinates + cell;
            lo.x = std::min(lo.x, static_cast<float>(at.x) - 0.5f), lo.z = std::min(lo.z, static_cast<float>(at.z) - 0.5f);
            hi.x = std::max(hi.x, static_cast<float>(at.x) + 0.5f), hi.z = std::max(hi.z, static_cast<float>(at.z) + 0.5f);
        }
        // Still inside out means the object has no cells; it has no footprint and is left out.
        if (lo.x > hi.x)
            continue;
        exhibit.footprint = {lo, hi};
        // The same three points for every exhibit, decorations included; they don't depend on the
        // object's shape.
        exhibit.fossilCentres = {{0, 1.2f, 0}, {0.4f, 1.0f, 0}, {-0.4f, 1.0f, 0}};
        room.exhibits.push_back(exhibit);
    }
    return room;
}

} // namespace

// Creates the world under one root object in the scene and the interface on the given canvas, and
// returns the controller that ties them together. Components are passed on to later steps as raw
// pointers, so a step can move up only as far as the components it uses.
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
    // The first four numbers are the first room's edges drawn in by 1. With pivot 0 and size 12
    // that is 0.5 to 10.5 on both axes.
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
    // This pass creates the rooms without links; the list then has the same order as layout.rooms,
    // which the indices in the layout count on. The colours repeat after five, so a sixth room
    // would get the first colour again.
    for (size_t i = 0; i < layout.rooms.size(); ++i)
        model->expansionsList.push_back(BuildRoom(roomsRoot, layout.rooms[i], floorColours[i % 5]));
    for (size_t i = 0; i < layout.rooms.size(); ++i)
    {
        const MuseumRoomLayout& row = layout.rooms[i];
        MuseumRoomConfig* room = model->expansionsList[i];
        // Turns the layout's indices into room pointers. It needs the complete list, as ROOM_1
        // already points ahead to rooms 1 and 2, and it does no range check, so each index must be
        // a position in layout.rooms.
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
            // The signs are children of the smaller room, so they are hidden with it when its
            // object is switched off.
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

    // The visitors of the room on show; the grid tells them when what stands on it changes.
    GameObject* visitorsObject = GameObject::Create("Visitors", root);
    auto* visitors = visitorsObject->AddComponent<VisitorsManager>();
    visitors->gridObjectsRoot = visitorsObject;
    // The visitors get a function rather than a finished room, so each call reads the room and the
    // grid as they are then.
    visitors->roomSource = [rooms, grid] { return VisitorRoomOf(*rooms, *grid); };
    ServiceLocator::GameServices::RegisterService<IMuseumVisitorSlots>(
        std::shared_ptr<IMuseumVisitorSlots>(std::shared_ptr<void>(), visitors));
    auto* director = visitorsObject->AddComponent<MuseumVisitorsDirector>();
    director->rooms = rooms;
    director->visitors = visitors;

    // The walking body and its eye, switched on in first person.
    GameObject* avatarObject = GameObject::Create("Avatar", root);
    GameObject* holder = GameObject::Create("CameraHolder", avatarObject);
    // The eye is a child of the body, so it moves along with it and stays 1.6 above its origin.
    // The avatar receives this transform as its camera position.
    holder->transform().localPosition = {0, EyeHeight, 0};
    holder->SetTag("MainCamera");
    auto* eye = holder->AddComponent<engine::Camera>();
    eye->backgroundColor = {0.16f, 0.13f, 0.11f, 1};
    eye->fieldOfView = 70;
    auto* avatar = avatarObject->AddComponent<AvatarController>();
    avatar->CameraPosition = &holder->transform();
    avatar->surface = walkable;

    // Called once the rooms and the grid are in place, because the tabs are made from the model's
    // list and the counters fetch the grid's instance.
    MuseumPanel* panel = BuildHud(canvas, rooms, model, stash, gridModel);
    // The visitor offers' button in the exhibition overlay; their extra visitors join the room's.
    AddVisitorOffersHud(*panel->exhibitionUI, *visitors);
    MuseumSafe* safe = BuildSafe(canvas, camera);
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
            c.museumSafes.push_back(safe);
        });
    // The controller needs the panels and the panels need the controller, so one direction has to
    // be filled in afterwards. Until these lines run, a press on a HUD button that checks the
    // panel's controller does nothing.
    panel->museumController = controller;
    panel->inventoryScreen->museumController = controller;
    panel->decorationShop->museumController = controller;
    firstPerson->controller = controller;
    return controller;
}

// Hands the controller two objects from outside the museum, which BuildMuseumWorld doesn't take.
// It needs the finished controller, so it comes after that call. The shared panel goes to the
// controller itself and the navigation bar to its panel; without a panel the bar is dropped.
void AttachMuseumShell(MuseumController& controller, engine::GameObject* sharedPanel, engine::GameObject* navigationBar)
{
    controller.commomPanel = sharedPanel;
    if (controller.museumPanel)
        controller.museumPanel->navigationBar = navigationBar;
}

} // namespace Cretavale::Museum
