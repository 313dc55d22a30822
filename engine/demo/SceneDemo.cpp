/*
 * Builds a demo scene in code and handles its input. BuildSceneDemo creates a "Demo" root holding
 * the light, block grid, ground, skeleton, dust and camera rig, then a canvas with a title and a
 * reset button. OrbitCamera turns mouse and key input into yaw and pitch each frame and places the
 * camera from them. A click on a DemoBlock finds the shared dust object through the hierarchy,
 * plays it at the block and deactivates the block, which the reset button activates again. The
 * parent chain and the names "Dust" and "Tail3" tie these pieces together, so change them in step.
 */
#include "engine/demo/SceneDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::demo
{
namespace
{
constexpr int kWidth = 5, kHeight = 3, kDepth = 18;
constexpr float kBlockSide = 0.5f;
constexpr float kDiagonal = 1.4142135f;

// Must stay strict JSON, because nlohmann::json::parse by default throws on comments and trailing
// commas. Skull and Jaw are the bones that name a parent, and each parent is listed before them.
constexpr const char* kLayout = R"({
  "name": "DemoSkeleton",
  "bones": [
    {"name": "Pelvis", "position": [0, 1.2, 0], "size": [0.3, 0.25, 0.5], "shape": "box"},
    {"name": "Spine", "position": [0, 1.35, 0.55], "rotation": [80, 0, 0], "size": [0.12, 0.9, 0.12]},
    {"name": "Neck", "position": [0, 1.62, 1.1], "rotation": [40, 0, 0], "size": [0.1, 0.45, 0.1]},
    {"name": "Skull", "parent": "Neck", "position": [0, 0.3, 0.12], "size": [0.22, 0.24, 0.45], "shape": "sphere"},
    {"name": "Jaw", "parent": "Skull", "position": [0, -0.12, 0.05], "rotation": [60, 0, 0], "size": [0.06, 0.35, 0.06]},
    {"name": "Tail1", "position": [0, 1.15, -0.65], "rotation": [-100, 0, 0], "size": [0.12, 0.8, 0.12]},
    {"name": "Tail2", "position": [0, 1.0, -1.4], "rotation": [-100, 0, 0], "size": [0.08, 0.8, 0.08]},
    {"name": "Tail3", "position": [0, 0.88, -2.1], "rotation": [-95, 0, 0], "size": [0.05, 0.6, 0.05]},
    {"name": "FemurL", "position": [0.2, 0.85, 0.05], "rotation": [20, 0, 0], "size": [0.1, 0.55, 0.1]},
    {"name": "FemurR", "position": [-0.2, 0.85, 0.05], "rotation": [20, 0, 0], "size": [0.1, 0.55, 0.1]},
    {"name": "TibiaL", "position": [0.2, 0.36, 0.0], "rotation": [-20, 0, 0], "size": [0.08, 0.5, 0.08]},
    {"name": "TibiaR", "position": [-0.2, 0.36, 0.0], "rotation": [-20, 0, 0], "size": [0.08, 0.5, 0.08]},
    {"name": "FootL", "position": [0.2, 0.05, 0.12], "size": [0.14, 0.06, 0.3], "shape": "box"},
    {"name": "FootR", "position": [-0.2, 0.05, 0.12], "size": [0.14, 0.06, 0.3], "shape": "box"},
    {"name": "ArmL", "position": [0.15, 1.25, 0.95], "rotation": [150, 0, 0], "size": [0.05, 0.3, 0.05]},
    {"name": "ArmR", "position": [-0.15, 1.25, 0.95], "rotation": [150, 0, 0], "size": [0.05, 0.3, 0.05]},
    {"name": "Rib1", "position": [0, 1.2, 0.35], "rotation": [0, 0, 90], "size": [0.04, 0.45, 0.04]},
    {"name": "Rib2", "position": [0, 1.22, 0.55], "rotation": [0, 0, 90], "size": [0.04, 0.5, 0.04]},
    {"name": "Rib3", "position": [0, 1.25, 0.75], "rotation": [0, 0, 90], "size": [0.04, 0.45, 0.04]},
    {"name": "Rib4", "position": [0, 1.3, 0.92], "rotation": [0, 0, 90], "size": [0.04, 0.35, 0.04]}
  ]
})";

// Layer colours, top to bottom, varied a little per block so the grid reads as separate blocks.
Color BlockColour(int x, int y, int z)
{
    // Indexed by y, which counts upwards from the ground, so the first colour is the lowest layer
    // and the green one the highest.
    static const Color layers[kHeight] = {{0.55f, 0.38f, 0.24f, 1}, {0.66f, 0.48f, 0.30f, 1}, {0.45f, 0.62f, 0.30f, 1}};
    // Depends on the cell alone, so a block gets the same shade on each build. With the grid's
    // small non-negative indices the int products do not overflow.
    const unsigned hash = static_cast<unsigned>(x * 73856093 ^ y * 19349663 ^ z * 83492791);
    // Gives 0.92 up to just under 1: cell (0, 0, 0) hashes to 0 and gets 0.92, while (1, 0, 0) has
    // remainder 93 and gets 0.9944.
    const float shade = 0.92f + 0.08f * static_cast<float>(hash % 100) / 100.0f;
    Color c = layers[std::clamp(y, 0, kHeight - 1)];
    return {c.r * shade, c.g * shade, c.b * shade, 1};
}

GameObject* Dust(GameObject* root)
{
    // DemoBlock::OnPointerClick looks this object up under the root by its name and expects the
    // ParticleSystem on it.
    GameObject* dust = GameObject::Create("Dust", root);
    dust->AddComponentWithInit<ParticleSystem>(
        [](ParticleSystem& p)
        {
            // Nothing should puff when the scene loads; the system waits for the Play call of a
            // click.
            p.main.playOnAwake = false;
            p.main.loop = false;
            p.main.duration = 0.6f;
            p.main.startLifetime = 0.7f;
            p.main.startSpeed = 1.6f;
            p.main.startSize = 0.12f;
            p.main.gravityModifier = 0.25f;
            p.main.startColor = {0.85f, 0.75f, 0.6f, 0.9f};
            // With no steady rate, the burst below is the one source of particles.
            p.emission.rateOverTime = 0;
            p.emission.bursts = {{0, 24}};
            p.shapeAngle = 60;
            p.randomSeed = 11;
        });
    return dust;
}
} // namespace

const char* DemoSkeletonLayout()
{
    return kLayout;
}

void OrbitCamera::Apply()
{
    // The clamped value is written back, so overshoot does not pile up: 84 plus a step of 1.5
    // becomes 85, and the next step down moves at once.
    pitch = std::clamp(pitch, 5.0f, 85.0f);
    gameObject().transform().localRotation = Quaternion::Euler(pitch, yaw, 0);
    // The first child is taken to be the camera. It sits back along the pivot's local z axis, so
    // turning the pivot swings it round while it keeps facing the pivot. A pivot without children
    // is merely turned.
    if (gameObject().childCount() > 0)
        gameObject().GetChild(0)->transform().localPosition = {0, 0, -distance};
}

void OrbitCamera::Update()
{
    // A drag that starts off the UI turns the camera; the arrow keys turn it too.
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0))
    {
        // Decided once, at the press: a drag begun on the view goes on when it crosses the UI, and
        // one begun on the UI never turns the camera.
        dragging_ = !ui::EventSystem::Current().IsPointerOverGameObject(0);
        // Starting from the press point makes the first step zero, so the view does not jump by
        // the distance moved since the last drag.
        last_ = mouse;
    }
    if (!Input::GetMouseButton(0))
        dragging_ = false;
    if (dragging_)
    {
        // At the default 0.3 degrees per pixel, 100 pixels to the right add 30 degrees of yaw.
        yaw += (mouse.x - last_.x) * degreesPerPixel;
        // Screen y grows upwards, so dragging up lowers the pitch: 10 pixels take off 3 degrees.
        pitch -= (mouse.y - last_.y) * degreesPerPixel;
        last_ = mouse;
    }
    if (Input::GetKey(KeyCode::LeftArrow))
        yaw -= 1.5f;
    if (Input::GetKey(KeyCode::RightArrow))
        yaw += 1.5f;
    if (Input::GetKey(KeyCode::UpArrow))
        pitch += 1.5f;
    if (Input::GetKey(KeyCode::DownArrow))
        pitch -= 1.5f;
    // Runs after both drag and keys, so their sum is clamped once and shown in the same frame.
    Apply();
}

void DemoBlock::OnPointerClick(ui::PointerEventData& eventData)
{
    // A press that moved far turned the camera; it breaks nothing.
    const Vector2 moved = eventData.position - eventData.pressPosition;
    // Distance in screen pixels from press to release: a move of (6, 8) is exactly 10 and still
    // counts as a click.
    if (std::hypot(moved.x, moved.y) > 10)
        return;
    GameObject& block = gameObject();
    // Climbs from the block over the grid to the demo root. If the root or the dust is missing,
    // the puff is skipped but the block still goes.
    if (GameObject* root = block.parent() ? block.parent()->parent() : nullptr)
        if (GameObject* dust = root->Find("Dust"))
        {
            // Set as a world position, because the block and the dust have different parents.
            dust->transform().SetPosition(block.transform().position());
            auto* system = dust->GetComponent<ParticleSystem>();
            // One system serves all blocks, so a puff still running from an earlier click is
            // stopped before the next starts.
            system->Stop();
            system->Play();
        }
    // Deactivated rather than destroyed, since the reset button reactivates the grid's children.
    block.SetActive(false);
}

void BuildSceneDemo(Scene& scene)
{
    GameObject* root = GameObject::CreateIn(scene, "Demo");
    RenderSettings::SetAmbientLight({0.42f, 0.42f, 0.46f, 1});

    GameObject* sun = GameObject::Create("Sun", root);
    sun->transform().localRotation = Quaternion::Euler(50, -30, 0);
    sun->AddComponent<Light>()->intensity = 0.75f;

    // The grid, as the dig site lays it out.
    GameObject* grid = GameObject::Create("Grid", root);
    // For a cube 135 degrees looks like 45, so the vertical edges point along x and z and the
    // blocks form diamonds seen from above.
    const Quaternion turn = Quaternion::AngleAxis(135, Vector3::Up());
    auto blockMaterial = Material::Create("Block", Color::White());
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            for (int z = 0; z < kDepth; ++z)
            {
                GameObject* block = CreatePrimitive(PrimitiveType::Cube, "Block", grid, blockMaterial);
                // Even rows start at x = 0, 0.707, 1.414; odd rows are shifted by half a diagonal
                // to 0.354, 1.061, 1.768 and fill the gaps.
                const float px = kBlockSide * (z % 2 == 0 ? static_cast<float>(x) * kDiagonal
                                                          : (static_cast<float>(x) + 0.5f) * kDiagonal);
                // Rows lie half a diagonal apart, about 0.354, so the diamonds of one row fit
                // between those of the next. Layers rise by one full side.
                block->transform().localPosition = {px, kBlockSide * static_cast<float>(y),
                                                    kBlockSide * kDiagonal * 0.5f * static_cast<float>(z)};
                block->transform().localRotation = turn;
                block->transform().localScale = Vector3::One() * kBlockSide;
                block->GetComponent<MeshRenderer>()->material().color = BlockColour(x, y, z);
                auto* cell = block->AddComponent<DemoBlock>();
                cell->gridX = x;
                cell->gridY = y;
                cell->gridZ = z;
            }

    GameObject* ground =
        CreatePrimitive(PrimitiveType::Plane, "Ground", root, Material::Create("Sand", {0.78f, 0.70f, 0.52f, 1}));
    // Positions are block centres, so half a side below zero is the underside of the lowest layer.
    // In x and z this is about the middle of the grid, which spans roughly 0 to 3.2 and 0 to 6.
    ground->transform().localPosition = {1.6f, -kBlockSide * 0.5f, 3.0f};
    ground->transform().localScale = {2.2f, 1, 2.2f};

    // The skeleton beside the grid, its tail tip not found yet.
    SkeletonLayout layout = nlohmann::json::parse(kLayout).get<SkeletonLayout>();
    SkeletonBuildOptions options;
    options.material = Material::Create("Bone", {0.93f, 0.89f, 0.78f, 1});
    options.colliders = true;
    GameObject* skeleton = BuildSkeleton(layout, root, options);
    // Same height as the ground, so the layout's y = 0 rests on it.
    skeleton->transform().localPosition = {-1.2f, -kBlockSide * 0.5f, 0.6f};
    skeleton->transform().localRotation = Quaternion::AngleAxis(115, Vector3::Up());
    // Swaps the material and leaves the part itself in the skeleton; if no part has that name,
    // nothing happens.
    for (Renderer* tip : FindParts(*skeleton, "Tail3"))
        tip->SetSharedMaterial(Material::Invisible());

    Dust(root);

    // The camera rig over the middle of the grid.
    GameObject* pivot = GameObject::Create("CameraPivot", root);
    pivot->transform().localPosition = {0.7f, 0.3f, 3.2f};
    GameObject* eye = GameObject::Create("Main Camera", pivot);
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->backgroundColor = {0.53f, 0.70f, 0.86f, 1};
    camera->fieldOfView = 50;
    eye->AddComponent<PhysicsRaycaster>();
    // Needs the camera to be a child of the pivot already, and places it now instead of waiting
    // for the first Start.
    pivot->AddComponent<OrbitCamera>()->Apply();

    // The UI over the view: a title and a button that brings every block back.
    ui::Canvas* canvas = ui::UiBuilder::CreateCanvasIn(scene, "DemoCanvas");
    ui::Text* title = ui::UiBuilder::CreateText(canvas->gameObject(), "Title",
                                                "Scene demo: drag to turn, click a block", 44, {1000, 90});
    auto* titleRect = title->rectTransform();
    // Anchors and pivot share the top centre, so the offset of -40 below is the gap between the
    // screen's top edge and the title.
    titleRect->anchorMin = titleRect->anchorMax = titleRect->pivot = {0.5f, 1};
    titleRect->anchoredPosition = {0, -40};
    title->SetColor({0.1f, 0.12f, 0.16f, 1});
    // The handler keeps a plain pointer to the grid, so the grid has to live as long as the button
    // can be clicked.
    ui::Button* reset = ui::UiBuilder::CreateButton(canvas->gameObject(), "Reset", "Reset",
                                                    [grid]
                                                    {
                                                        for (GameObject* block : grid->Children())
                                                            block->SetActive(true);
                                                    },
                                                    {320, 120});
    auto* resetRect = reset->GetComponent<ui::RectTransform>();
    // Mirrors the title at the bottom centre, where a positive offset moves the button up.
    resetRect->anchorMin = resetRect->anchorMax = resetRect->pivot = {0.5f, 0};
    resetRect->anchoredPosition = {0, 80};
}

void RegisterSceneDemo(Engine& engine)
{
    // A repeated call leaves the existing registration alone.
    if (!engine.Scenes().IsRegistered(kSceneName))
        engine.Scenes().Register(kSceneName, BuildSceneDemo, 1);
}

} // namespace engine::demo
