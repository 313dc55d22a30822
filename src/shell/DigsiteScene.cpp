/*
 * Builds the dig scene in code and can send the start straight into it. The visit passes through
 * ExpeditionModel::CurrentExpeditionData: PlayDigsiteAfterStart writes it there, and the
 * controller reads it through its visitSource. The world is built in dependency order, with the
 * energy first, then the controller, the screen made for that controller, the tutorial pointing at
 * both, and last the cameras and gestures that CameraController ties together.
 */
#include "shell/DigsiteScene.h"

#include "camera/CameraController.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/DigsiteDemoScene.h"
#include "digsite/generation/EnergyManager.h"
#include "digsite/screen/DigsiteCanvas.h"
#include "digsite/DemoVisit.h"
#include "digsite/test-site/MockDigsiteController.h"
#include "engine/core/Random.h"
#include "screens/SceneLoader.h"
#include "engine/core/Find.h"
#include "digsite/tutorial/DigsiteTutorial.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/TransformGesture.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"

namespace Cretavale
{

using engine::GameObject;

void BuildDigsiteWorld(engine::Scene& scene, engine::GameObject& canvas)
{
    GameObject* root = GameObject::CreateIn(scene, "DigsiteWorld");
    Digsite::CreateDigsiteSurroundings(root);

    GameObject* site = GameObject::Create("Digsite", root);
    auto* energy = site->AddComponent<Digsite::EnergyManager>();
    auto* controller = site->AddComponentWithInit<Digsite::DigsiteController>(
        [energy](Digsite::DigsiteController& c)
        {
            c.energyManager = energy;
            // Reads the current visit when the controller asks for it, not when the world is
            // built, so a visit written in between is still seen.
            c.visitSource = [] { return Expedition::ExpeditionModel::CurrentExpeditionData(); };
        });
    Digsite::DigsiteCanvas* screen = Digsite::BuildDigsiteScreen(canvas, *controller);

    // What the first-dig tutorial points at: the hint to tap, and the results' return button.
    auto* tutorial = canvas.AddComponent<Digsite::DigsiteTutorialModel>();
    tutorial->digsiteController = controller;
    tutorial->energyManager = energy;
    // Falls back to a default-constructed config when the balance has no digsite 0, so the
    // tutorial still gets a value.
    tutorial->expeditionConfig = Expedition::ExpeditionConfig::ShippedById(0).value_or(Expedition::ExpeditionConfig{});
    tutorial->touchToDigIndicator =
        &PopupLook::LocalizedLabel(canvas, "TouchToDig",
                                   QuillGames::TolmarLocalization::TextKey("DigsiteTouchToDigLocaleKey"), 52,
                                   {900, 120}, {0, -560}, PopupLook::Paper)
             ->gameObject();
    tutorial->touchToDigIndicator->SetActive(false);
    // Needs the screen built above, since the button belongs to its results popup.
    tutorial->goToLabButton = screen->resultModal->returnButton;

    // The pivot pans over the grid (5 blocks across, 18 deep at half a unit) and turns about y; the camera looks
    // down at it from above and behind.
    GameObject* pivot = GameObject::Create("CameraPivot", root);
    // The start lies inside the pan limits given to CameraController below: x 1.7 in -0.5 to 4, y
    // 0.2 in 0 to 1, z 3 in -1 to 9.
    pivot->transform().localPosition = {1.7f, 0.2f, 3.0f};
    pivot->transform().localRotation = engine::Quaternion::Euler(0, 35, 0);
    GameObject* eye = GameObject::Create("Main Camera", pivot);
    eye->SetTag("MainCamera");
    // Position and tilt belong together. 7.7 up and 8.5 back is an angle of about 42 degrees, the
    // pitch set below, so the view is centred almost exactly on the pivot. The distance is about
    // 11.5, between the zoom limits of 6 and 16; moving the eye means working out the pitch again.
    eye->transform().localPosition = {0, 7.7f, -8.5f};
    eye->transform().localRotation = engine::Quaternion::Euler(42, 0, 0);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.53f, 0.70f, 0.86f, 1};
    camera->fieldOfView = 50;
    eye->AddComponent<engine::PhysicsRaycaster>();
    auto* gestures = pivot->AddComponent<engine::MouseTransformGestures>();
    // The flight camera of the radar: off until the camera flies out to a target and back.
    GameObject* flight = GameObject::Create("FlightCamera", root);
    auto* flightCamera = flight->AddComponent<engine::Camera>();
    // Copied once so that both cameras show the same background and angle. A later change to the
    // main camera does not carry over.
    flightCamera->backgroundColor = camera->backgroundColor;
    flightCamera->fieldOfView = camera->fieldOfView;
    flightCamera->SetEnabled(false);
    // The setup captures this function's locals by reference, so it must not be kept and run after
    // the function returns.
    pivot->AddComponentWithInit<CameraController>(
        [&](CameraController& c)
        {
            c.xMin = -0.5f;
            c.xMax = 4;
            c.zMin = -1;
            c.zMax = 9;
            c.yMin = 0;
            c.yMax = 1;
            c.zoomMinDistance = 6;
            c.zoomMaxDistance = 16;
            c.isObjectVisualization = false;
            c.limitMaxZoomBounds = false;
            c.pivot = &pivot->transform();
            c.cam = &eye->transform();
            c.auxCam = flightCamera;
            c.twoFingerMoveGesture = &gestures->twoFingers;
            c.manipulationGesture = &gestures->oneFinger;
        });
}

void BuildDigsiteTestWorld(engine::Scene& scene, engine::GameObject& canvas)
{
    GameObject* mock = GameObject::CreateIn(scene, "MockDigsite");
    mock->AddComponentWithInit<Digsite::MockDigsiteController>(
        [](Digsite::MockDigsiteController& m)
        {
            // Without a digsite 1 in the balance the mock keeps the list it was created with.
            if (auto digsite = Expedition::ExpeditionConfig::ShippedById(1))
                m.DinossaurConfigList = digsite->DinossaurConfigList();
            m.defaultBlock = "Soil";
            m.BlockRangeList = {{"Clay", 6, 12}, {"Shale", 2, 5}};
        });
    // Built after the mock, which writes the visit the controller reads.
    BuildDigsiteWorld(scene, canvas);
    // The world's energy is made after the mock's record; its amount is the mock's.
    if (auto* energy = engine::FindObjectOfType<Digsite::EnergyManager>())
        energy->OverrideMaximumEnergy(mock->GetComponent<Digsite::MockDigsiteController>()->energy);
}

bool PlayDigsiteAfterStart(int32_t expeditionId, uint64_t seed)
{
    // The draw takes its randomness from this generator, so the same seed and balance give the
    // same visit.
    engine::Random random(seed);
    auto visit = Digsite::MakeVisitFromBalance(expeditionId, random);
    if (!visit)
        return false;
    // Reached with a visit in hand; on failure both the current visit and the next scene stay as
    // they were.
    Expedition::ExpeditionModel::CurrentExpeditionData() = std::move(*visit);
    SceneLoader::NextScene() = Expedition::ExpeditionController::DigsiteScene;
    return true;
}

} // namespace Cretavale
