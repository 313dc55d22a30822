#include "museum/scene/MuseumScene.h"

#include "camera/MuseumCameraRig.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizedComponents.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "screens/SceneLoader.h"

namespace Cretavale::Museum
{

using engine::GameObject;
using ServiceLocator::GameServices;

namespace
{

// The grid's edit mode as the pedestals' effects follow it.
class GridEditMode final : public Pedestals::IMuseumEditMode
{
public:
    explicit GridEditMode(MuseumGrid* grid) : grid_(grid) {}
    bool InCustomizationMode() const override
    {
        const MuseumGrid* grid = grid_.Get();
        return grid && grid->InCustomizationMode();
    }
    engine::Event<bool>& OnMuseumEditModeToggled() override
    {
        MuseumGrid* grid = grid_.Get();
        return grid ? grid->OnCustomizationModeToggled : unused_;
    }

private:
    engine::Handle<MuseumGrid> grid_;
    engine::Event<bool> unused_;
};

void Localize(engine::ui::Button& button, const char* key)
{
    if (auto* label = button.gameObject().GetComponentInChildren<engine::ui::Text>(true))
        label->gameObject().AddComponent<QuillGames::TolmarLocalization::UI::TextLocalize>()->key = key;
}

} // namespace

// ---- MuseumFloor ----

void MuseumFloor::Awake()
{
    if (grid)
    {
        auto editMode = std::make_shared<GridEditMode>(grid);
        editMode_ = editMode;
        GameServices::RegisterService<Pedestals::IMuseumEditMode>(editMode);
    }
    SceneLoader::AddLoadTask(SetUp());
}

void MuseumFloor::OnDestroy()
{
    if (editMode_ && GameServices::GetService<Pedestals::IMuseumEditMode>() == editMode_)
        GameServices::DeregisterService<Pedestals::IMuseumEditMode>();
}

engine::Task<void> MuseumFloor::SetUp()
{
    if (!grid)
        co_return;
    grid->InitializeMuseumGrid(layout.gridDimensions, gridOrigin ? &gridOrigin->transform() : nullptr);
    grid->SetOpenRoom(layout.roomSize, layout.roomPivot, layout.roomId);
    const Vector3Int center{layout.roomPivot.x + layout.roomSize.x / 2, 0, layout.roomPivot.y + layout.roomSize.y / 2};
    grid->SetCurrentRoom(layout.roomId, center, layout.roomSize, layout.roomPivot);
    co_await grid->SetMuseumObjects();
    setUp_ = true;
}

// ---- MuseumEditControls ----

void MuseumEditControls::Start()
{
    if (!grid)
        return;
    selection_ = grid->OnSelectionStateChanged.Subscribe([this](const MuseumSelectionState& state) { OnSelection(state); });
    mode_ = grid->OnCustomizationModeToggled.Subscribe([this](bool) { Refresh(); });
    Refresh();
}

void MuseumEditControls::ToggleEditMode()
{
    if (!grid)
        return;
    // Leaving edit mode puts a selected object back where it fits, or drops a new one that was never placed.
    if (grid->InCustomizationMode() && grid->hasObjectSelected && !grid->PlaceSelectedObject())
        return;
    grid->SetCustomizationMode(!grid->InCustomizationMode());
}

void MuseumEditControls::OnSelection(const MuseumSelectionState&)
{
    Refresh();
}

void MuseumEditControls::Refresh()
{
    const bool editing = grid && grid->InCustomizationMode();
    if (editLabel)
    {
        editLabel->SetText(editing ? "Done" : "Edit");
        if (auto* localize = editLabel->gameObject().GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>())
            localize->SetKey(editing ? "MuseumEditDoneLocaleKey" : "MuseumEditLocaleKey");
    }
    const bool selected = editing && grid->hasObjectSelected;
    if (selectionBar)
        selectionBar->SetActive(selected);
    if (selected && stashButton)
        stashButton->SetInteractable(grid->CanStashSelectedObject());
}

// ---- the world ----

void BuildMuseumWorld(engine::Scene& scene, engine::GameObject& canvas)
{
    const MuseumFloorLayout layout;
    GameObject* root = GameObject::CreateIn(scene, "MuseumWorld");

    engine::RenderSettings::SetAmbientLight({0.50f, 0.48f, 0.46f, 1});
    GameObject* sun = GameObject::Create("Light", root);
    sun->transform().localRotation = engine::Quaternion::Euler(55, -35, 0);
    sun->AddComponent<engine::Light>()->intensity = 0.8f;

    // The first room's floor and its three walls (the side towards the camera stays open).
    const float left = layout.roomPivot.x - 0.5f, near = layout.roomPivot.y - 0.5f;
    const float width = static_cast<float>(layout.roomSize.x), depth = static_cast<float>(layout.roomSize.y);
    const auto floorMaterial = engine::Material::Create("MuseumFloor", {0.74f, 0.66f, 0.55f, 1});
    const auto wallMaterial = engine::Material::Create("MuseumWall", {0.86f, 0.82f, 0.74f, 1});
    GameObject* floor = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Floor", root, floorMaterial);
    floor->transform().localScale = {width / 10, 1, depth / 10};
    floor->transform().localPosition = {left + width / 2, -0.02f, near + depth / 2};
    auto wall = [&](const char* name, engine::Vector3 centre, engine::Vector3 size)
    {
        GameObject* w = engine::CreatePrimitive(engine::PrimitiveType::Cube, name, root, wallMaterial);
        w->transform().localPosition = centre;
        w->transform().localScale = size;
    };
    wall("BackWall", {left + width / 2, 1.25f, near + depth + 0.15f}, {width + 0.6f, 2.5f, 0.3f});
    wall("LeftWall", {left - 0.15f, 1.25f, near + depth / 2}, {0.3f, 2.5f, depth});
    wall("RightWall", {left + width + 0.15f, 1.25f, near + depth / 2}, {0.3f, 2.5f, depth});

    BuildMuseumCamera(root, {left + 1, left + width - 1, near + 1, near + depth - 1, 6, 18});

    GameObject* gridObject = GameObject::Create("MuseumGrid", root);
    GameObject* origin = GameObject::Create("GridOrigin", root);
    gridObject->AddComponent<MuseumInventoryManager>();
    gridObject->AddComponent<MuseumGridModel>();
    auto* grid = gridObject->AddComponent<MuseumGrid>();
    grid->gridObjectsRoot = gridObject;
    gridObject->AddComponentWithInit<MuseumFloor>(
        [&](MuseumFloor& f)
        {
            f.layout = layout;
            f.grid = grid;
            f.gridOrigin = origin;
        });

    using engine::ui::UiBuilder;
    auto* controls = canvas.AddComponent<MuseumEditControls>();
    controls->grid = grid;
    controls->editButton = UiBuilder::CreateButton(canvas, "EditButton", "Edit", [controls] { controls->ToggleEditMode(); },
                                                   {240, 110}, {390, -660});
    Localize(*controls->editButton, "MuseumEditLocaleKey");
    controls->editLabel = controls->editButton->gameObject().GetComponentInChildren<engine::ui::Text>(true);
    auto* bar = UiBuilder::CreateRect(canvas, "SelectionBar", {900, 130}, {0, -520});
    controls->selectionBar = &bar->gameObject();
    controls->rotateButton = UiBuilder::CreateButton(bar->gameObject(), "RotateButton", "Rotate",
                                                     [grid] { grid->RotateObject(); }, {260, 110}, {-300, 0});
    controls->placeButton = UiBuilder::CreateButton(bar->gameObject(), "PlaceButton", "Place",
                                                    [grid] { grid->PlaceSelectedObject(); }, {260, 110}, {0, 0});
    controls->stashButton = UiBuilder::CreateButton(bar->gameObject(), "StashButton", "Stash",
                                                    [grid] { grid->StashObject(); }, {260, 110}, {300, 0});
    Localize(*controls->rotateButton, "MuseumRotateLocaleKey");
    Localize(*controls->placeButton, "MuseumPlaceLocaleKey");
    Localize(*controls->stashButton, "MuseumStashLocaleKey");
    bar->gameObject().SetActive(false);
}

} // namespace Cretavale::Museum
