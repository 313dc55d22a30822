/*
 * Puts one digsite visit on show in a scene of its own, with light, ground, an orbiting camera, a
 * title and two buttons. Registration stores the digsite id and seed in a static state and hands
 * the scene manager a builder, which reads that state each time it runs. The buttons change the
 * state and load the same scene again, so the state has to outlive the scene.
 */
#include "digsite/generation/DigsiteDemoScene.h"

#include "balance/ContentNames.h"
#include "digsite/DemoVisit.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/demo/SceneDemo.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizationUtils.h"
#include "localization/TextAsset.h"

namespace Cretavale::Digsite
{

using engine::GameObject;

namespace
{
constexpr const char* ExpeditionTexts = "Localization/Expeditions";

struct DemoState
{
    int32_t expeditionId = 0;
    // Feeds both the visit's record and the controller's own random source, so the same id and
    // seed bring back the same visit.
    uint64_t seed = 1;
};

DemoState& State()
{
    // Created on the first call and kept until the program ends, which is how a button's change
    // reaches the next build.
    static DemoState state;
    return state;
}

// The digsite's name as the player reads it (English: the demo runs without the game's language), from the
// expeditions' shipped texts; the id when those cannot be read.
std::string DigsiteName(const ContentNames::Digsite& digsite)
{
    using namespace QuillGames::TolmarLocalization;
    try
    {
        if (auto asset = TextAsset::Load(ExpeditionTexts))
        {
            const LocalizationTables tables = LocalizationUtils::ParseJson(*asset);
            if (const TextTable* english = tables.Find("en"))
                if (const std::string* text = english->Find(std::string(digsite.key) + "NameLocaleKey"))
                    return *text;
        }
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("The dig demo shows digsite ids: ") + error.what(), "digsite");
    }
    // Also reached without a warning when the asset, the "en" table or the entry is absent; only
    // an exception is logged.
    return std::string(digsite.key);
}

engine::ui::Button* Button(engine::ui::Canvas* canvas, const char* name, float x, std::function<void()> press)
{
    // With a width of 360, centres at -200 and 200 leave a gap of 40 between the two buttons.
    auto* button = engine::ui::UiBuilder::CreateButton(canvas->gameObject(), name, name, std::move(press), {360, 110});
    auto* rect = button->GetComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {x, 70};
    return button;
}

void BuildDemo(engine::SceneManager* scenes, engine::Scene& scene)
{
    const DemoState state = State();
    GameObject* root = GameObject::CreateIn(scene, "DigsiteDemo");
    CreateDigsiteSurroundings(root);

    GameObject* site = GameObject::Create("Digsite", root);
    auto* controller = site->AddComponent<DigsiteController>();
    // Has to be set before Setup; without a seed the controller draws from the game's shared
    // source.
    controller->seed = state.seed;
    // Replaces the default return to the museum, so a failed setup stays in the demo with its
    // buttons usable.
    controller->onSetupFailed = [](const std::string& reason)
    { engine::Log::Error("[DigsiteDemo] No dig site to show: " + reason, "digsite"); };
    engine::Random visitRandom(state.seed);
    if (auto visit = MakeVisitFromBalance(state.expeditionId, visitRandom))
    {
        // Setup builds from this record, so it goes in first. In the loop below, hardness 3 at x =
        // 2, z = 3 gives stage 5 % 3 = 2, while hardness 1 always gives stage 0.
        controller->SetExpeditionData(*visit);
        if (controller->Setup())
            for (BlockSlot& slot : controller->Generator()->Grid())
                if (slot.block)
                {
                    // The harder kinds in each of their stages, so every damage variant is on show.
                    slot.block->ShowStage((slot.gridCoordenates.x + slot.gridCoordenates.z) % slot.hardness);
                    slot.block->ShowSurface();
                }
    }

    GameObject* pivot = GameObject::Create("CameraPivot", root);
    pivot->transform().localPosition = {1.7f, 0.2f, 3.0f};
    GameObject* eye = GameObject::Create("Main Camera", pivot);
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.53f, 0.70f, 0.86f, 1};
    camera->fieldOfView = 50;
    eye->AddComponent<engine::PhysicsRaycaster>();
    auto* orbit = pivot->AddComponent<engine::demo::OrbitCamera>();
    orbit->yaw = 35;
    orbit->pitch = 42;
    orbit->distance = 11.5f;
    orbit->Apply();

    auto* canvas = engine::ui::UiBuilder::CreateCanvasIn(scene, "DigsiteDemoCanvas");
    // Stays as the title when no listed digsite has this id.
    std::string name = "digsite " + std::to_string(state.expeditionId);
    for (const auto& digsite : ContentNames::Digsites)
        if (digsite.id == state.expeditionId)
            name = DigsiteName(digsite);
    auto* title = engine::ui::UiBuilder::CreateText(canvas->gameObject(), "Title",
                                                    name + ", visit " + std::to_string(state.seed), 44, {1000, 90});
    auto* titleRect = title->rectTransform();
    titleRect->anchorMin = titleRect->anchorMax = titleRect->pivot = {0.5f, 1};
    titleRect->anchoredPosition = {0, -40};
    title->SetColor({0.1f, 0.12f, 0.16f, 1});
    Button(canvas, "New visit", -200,
           [scenes]
           {
               // Changed before the load, because the rebuilt scene takes its seed from the state.
               ++State().seed;
               scenes->LoadScene(kDigsiteDemoScene);
           });
    Button(canvas, "Next site", 200,
           [scenes]
           {
               // Wraps after the last shipped id: with 5 sites, 4 is followed by 0. The seed is
               // kept.
               State().expeditionId = (State().expeditionId + 1) % ContentNames::ShippedDigsites;
               scenes->LoadScene(kDigsiteDemoScene);
           });
}
} // namespace

void CreateDigsiteSurroundings(GameObject* root)
{
    engine::RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.48f, 1});
    GameObject* sun = GameObject::Create("Sun", root);
    sun->transform().localRotation = engine::Quaternion::Euler(50, -30, 0);
    sun->AddComponent<engine::Light>()->intensity = 0.75f;

    GameObject* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Ground", root,
                                                 engine::Material::Create("Ground", {0.48f, 0.42f, 0.33f, 1}));
    // With the default block side of 0.5, a block centred at height 0 ends at -0.25, so the plane
    // lies 0.01 beneath it and the two faces don't coincide.
    ground->transform().localPosition = {1.6f, -0.26f, 3.0f};
    ground->transform().localScale = {2.4f, 1, 2.4f};
}

void RegisterDigsiteDemoScene(engine::SceneManager& scenes, int32_t expeditionId, uint64_t seed)
{
    // Written even when the scene is already registered, so a later call picks what the next load
    // shows. The builder keeps a reference to the manager, which must outlive it.
    State() = {expeditionId, seed};
    if (!scenes.IsRegistered(kDigsiteDemoScene))
        scenes.Register(
            kDigsiteDemoScene, [&scenes](engine::Scene& scene) { BuildDemo(&scenes, scene); }, 1);
}

} // namespace Cretavale::Digsite
