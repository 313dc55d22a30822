/*
 * Shows one dinosaur's skeleton on a pedestal, with its facts below and a camera that orbits it.
 * BuildSkeletonVisualizationScene assembles everything under an inactive root and activates it
 * last, which starts Awake. Awake picks the dinosaur from a saved preference and hands SetUp to
 * the scene loader; SetUp fills the labels, builds the pedestal and places it for the camera. From
 * then on Update shows or hides the pedestal as the camera tilts.
 */
#include "collection-screens/SkeletonVisualizer.h"

#include "camera/CameraController.h"
#include "collection-screens/DinossaurSlot.h"
#include "collection-screens/Dinopedia.h"
#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/pedestals/PedestalQualitySelector.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/TransformGesture.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenStateController.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Cretavale::CollectionScreens
{

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;

namespace
{

// Ties a pedestal quality to the look of its block; the name serves both the block and its
// material.
struct PedestalLook
{
    Pedestals::PedestalType type;
    const char* name;
    engine::Color color;
};

// BuildPedestalModel makes one block for each row, so a quality without a row here has no block to
// show.
constexpr PedestalLook PedestalLooks[] = {
    {Pedestals::PedestalType::WOOD, "Wood", {0.55f, 0.38f, 0.22f, 1}},
    {Pedestals::PedestalType::STONE, "Stone", {0.55f, 0.52f, 0.50f, 1}},
    {Pedestals::PedestalType::MARBLE, "Marble", {0.92f, 0.91f, 0.88f, 1}},
    {Pedestals::PedestalType::COPPER, "Copper", {0.72f, 0.45f, 0.28f, 1}},
    {Pedestals::PedestalType::SILVER, "Silver", {0.78f, 0.80f, 0.83f, 1}},
    {Pedestals::PedestalType::GOLD, "Gold", {0.90f, 0.74f, 0.25f, 1}},
};

constexpr float PedestalHeight = 0.5f;

} // namespace

// Builds a "Pedestal" root with two children, the blocks and the slot, and returns the slot; the
// root is reached as the slot's parent, which SetUp relies on. The slot is still empty: the caller
// has to call Init with a dinosaur.
DinossaurSlot* BuildPedestalModel(GameObject& parent, float topSize)
{
    GameObject* root = GameObject::Create("Pedestal", &parent);
    GameObject* looks = GameObject::Create("PedestalLooks", root);
    auto* selector = looks->AddComponent<Pedestals::PedestalQualitySelector>();
    for (const auto& look : PedestalLooks)
    {
        // Static, so all pedestals built while the program runs share one material per quality,
        // created the first time it is needed.
        static std::map<Pedestals::PedestalType, std::shared_ptr<engine::Material>> materials;
        auto& material = materials[look.type];
        if (!material)
            material = engine::Material::Create(std::string("Pedestal ") + look.name, look.color);
        GameObject* block = engine::CreatePrimitive(engine::PrimitiveType::Cube, look.name, looks, material);
        block->transform().localScale = {topSize, PedestalHeight, topSize};
        // The cube is centred on its origin, so lowering it by half its height (0.25) puts its top
        // at y = 0, level with the slot, and its bottom at -0.5.
        block->transform().localPosition = {0, -PedestalHeight / 2, 0};
        // The blocks all occupy the same place, so each starts hidden and is listed with its
        // quality for the selector.
        block->SetActive(false);
        selector->pedestals.push_back({look.type, engine::Handle<GameObject>(block)});
    }
    GameObject* slotObject = GameObject::Create("Slot", root);
    auto* slot = slotObject->AddComponent<DinossaurSlot>();
    slot->pedestalQualitySelector = selector;
    return slot;
}

void SkeletonVisualizer::Awake()
{
    const int32_t id = engine::PlayerPrefs::GetInt(SkeletonVisualizerPref, -1);
    dino_ = Catalogue::DinossaurFossilManager::Instance()->FindDino(id);
    if (!dino_)
    {
        // A preference from another catalogue: the first dinosaur stands in, so the scene still shows one.
        engine::Log::Error("[SkeletonVisualizer] No dinosaur with id " + std::to_string(id));
        auto all = Catalogue::DinossaurFossilManager::Instance()->GetAllDinos();
        // With an empty catalogue `dino_` stays null, and SetUp then ends without building
        // anything.
        if (!all.empty())
            dino_ = all.front();
    }
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
    // Given to the loader as a load task instead of being run here, so the set-up counts as part
    // of loading the scene.
    SceneLoader::AddLoadTask(SetUp());
}

// Contains no co_await, so once started it runs through in one go and Update never sees it half
// done.
engine::Task<void> SkeletonVisualizer::SetUp()
{
    // ShowFacts dereferences `dino_` without a check of its own, so this test has to come first.
    if (!dino_)
        co_return;
    ShowFacts();
    GameObject* parent = pedestalPositionRef ? pedestalPositionRef : &gameObject();
    // The pedestal's top is as wide as the skeleton is long, at least 2 m.
    float length = 2;
    // Measures as if the body were symmetrical about z = 0: a bone at z = -3 with size.y 2 asks
    // for 3 * 2 + 2 = 8 m. The longest demand wins.
    for (const auto& bone : dino_->skeleton.bones)
        length = std::max(length, std::abs(bone.position.z) * 2 + bone.size.y);
    // Together with the starting value this keeps the top between 2 and 14 m wide, however long
    // the skeleton is.
    slot_ = BuildPedestalModel(*parent, std::min(length, 14.0f));
    pedestal_ = slot_->pedestalQualitySelector ? &slot_->pedestalQualitySelector->gameObject() : nullptr;
    slot_->Init(dino_);
    const auto& info = dino_->dinopediaInformation;
    // Moving the root and not the slot lowers blocks and skeleton together. With a cameraHeight of
    // 1.8 the root drops by 1.8, so the point 1.8 above the pedestal's top lands at the height the
    // camera turns about.
    auto& pedestalRoot = *slot_->gameObject().parent();
    Vector3 at = pedestalRoot.transform().localPosition;
    at.y -= info.cameraHeight;
    pedestalRoot.transform().localPosition = at;
    if (cameraController)
        cameraController->SetCameraZDistance(info.cameraDistance);
    co_return;
}

void SkeletonVisualizer::ShowFacts()
{
    // The labels are passed by position, so their order here has to follow the fields of the
    // parameter.
    ShowDinoFacts(*dino_, {nameText, dietText, periodText, weightText, lengthText, descriptionText});
}

void SkeletonVisualizer::Update()
{
    // `slot_` is null until SetUp has run and again after OnDestroy, so frames before and after do
    // nothing.
    if (!slot_ || !cameraController || !cameraController->GetCamera())
        return;
    // The y of the forward vector is 0 for a level view and negative when looking down; the
    // starting pitch of 15 degrees gives about -0.26. Values at or below the limit show the
    // pedestal, higher ones hide it, so it does not block a view from below.
    const bool fromAbove = cameraController->GetCamera()->gameObject().transform().forward().y <= lookingFromAboveAngleLimit;
    // Passes on only a change of state, not a call every frame.
    if (fromAbove == pedestalShown_)
        return;
    pedestalShown_ = fromAbove;
    slot_->SetPedestalVisible(fromAbove);
}

void SkeletonVisualizer::OnDestroy()
{
    // The pedestal model is built under the scene's objects and goes with them.
    slot_ = nullptr;
    pedestal_ = nullptr;
}

void SkeletonVisualizer::OnBackButtonPressed() { SceneLoader::LoadScene(SceneLoader::HomeScene); }

void BuildSkeletonVisualizationScene(engine::Scene& scene)
{
    using namespace PopupLook;
    GameObject* root = GameObject::CreateIn(scene, "SkeletonVisualization");
    // Components added to an inactive object do not wake yet, so Awake waits until the references
    // below are set.
    root->SetActive(false);
    engine::RenderSettings::SetAmbientLight({0.55f, 0.52f, 0.50f, 1});
    GameObject* sun = GameObject::Create("Light", root);
    sun->transform().localRotation = engine::Quaternion::Euler(50, -30, 0);
    sun->AddComponent<engine::Light>()->intensity = 0.85f;
    GameObject* pedestalRef = GameObject::Create("PedestalPosition", root);

    // The camera orbits the skeleton: the pivot turns about y, its child pitches, the camera looks at the pivot.
    // It starts beside the animal (the head points along +z), a little above it; the pedestal is lowered so that
    // the body's middle meets the pivot.
    GameObject* pivot = GameObject::Create("CameraPivot", root);
    pivot->transform().localRotation = engine::Quaternion::Euler(0, -90, 0);
    GameObject* pitch = GameObject::Create("PitchPivot", pivot);
    pitch->transform().localRotation = engine::Quaternion::Euler(15, 0, 0);
    GameObject* eye = GameObject::Create("Main Camera", pitch);
    eye->SetTag("MainCamera");
    // At pitch 15 this distance of 10 puts the eye about 9.7 to the side and 2.6 above the pivot;
    // SetUp later asks for the dinosaur's own distance.
    eye->transform().localPosition = {0, 0, -10};
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.13f, 0.12f, 0.14f, 1};
    // Wide enough that a skeleton seen from the side fits a portrait screen at the dinosaur's framing distance
    // (about 1.35 times its length).
    camera->fieldOfView = 75;
    // Added before the controller, which keeps pointers to its two gestures; both sit on the same
    // object and so go together.
    auto* gestures = pivot->AddComponent<engine::MouseTransformGestures>();
    auto* controller = pivot->AddComponentWithInit<CameraController>(
        [&](CameraController& c)
        {
            c.isObjectVisualization = true;
            c.limitMaxZoomBounds = false;
            c.zoomMinDistance = 2;
            c.zoomMaxDistance = 40;
            c.yMin = 0;
            c.yMax = 0;
            c.pivot = &pivot->transform();
            c.xRotationPivot = &pitch->transform();
            c.cam = &eye->transform();
            c.twoFingerMoveGesture = &gestures->twoFingers;
            c.manipulationGesture = &gestures->oneFinger;
        });

    // The canvas stands beside the root, not under it, so it is not affected by the root being
    // inactive.
    auto* canvas = UiBuilder::CreateCanvasIn(scene, "SkeletonVisualizationCanvas");
    canvas->gameObject().SetTag("MainCanvas");
    auto& ui = canvas->gameObject();
    auto* facts = UiBuilder::CreateImage(ui, "Facts", {1080, 420}, {0.10f, 0.08f, 0.06f, 0.85f}, nullptr, {0, -750});
    auto* visualizer = root->AddComponent<SkeletonVisualizer>();
    visualizer->pedestalPositionRef = pedestalRef;
    visualizer->cameraController = controller;
    visualizer->nameText = CreateKeyLabel(ui, "Name", 64, {900, 100}, {0, 860}, Amber);
    auto& f = facts->gameObject();
    visualizer->dietText = CreateKeyLabel(f, "Diet", 34, {340, 60}, {-350, 160}, Paper);
    visualizer->periodText = CreateKeyLabel(f, "Period", 34, {340, 60}, {0, 160}, Paper);
    visualizer->weightText = CreateLabel(f, "Weight", "", 34, {340, 60}, {350, 160}, Paper);
    visualizer->lengthText = CreateLabel(f, "Length", "", 34, {340, 60}, {350, 100}, Paper);
    // Centred at -70 and 240 tall, it spans from 50 down to -190: below the length label, which
    // ends at 70, and inside the panel's lower edge at -210.
    visualizer->descriptionText = CreateLabel(f, "Description", "", 32, {1000, 240}, {0, -70}, Paper);
    visualizer->descriptionText->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    LocalizedButton(ui, "BackButton", TextKey("SkeletonViewerBack"), Clay, &SkeletonVisualizer::OnBackButtonPressed,
                    {240, 110}, {-400, 860});
    // Has to stay last: this wakes the visualizer, which expects its labels, pedestal position and
    // camera controller to be in place.
    root->SetActive(true);
}

} // namespace Cretavale::CollectionScreens
