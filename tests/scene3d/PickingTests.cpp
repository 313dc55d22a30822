#include "Scene3dTestSupport.h"
#include "engine/core/LayerMask.h"
#include "engine/meshes/PrimitiveMeshes.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using scene3d_test::ExpectNear;

namespace
{

GameObject* Box(const char* name, Vector3 position, Vector3 size = Vector3::One(), GameObject* parent = nullptr)
{
    GameObject* object = GameObject::Create(name, parent);
    object->transform().localPosition = position;
    object->AddComponent<BoxCollider>()->size = size;
    return object;
}

std::string NameOf(const std::optional<RaycastHit>& hit)
{
    return hit ? hit->gameObject()->name() : "-";
}

class ColliderTest : public scene3d_test::SceneTest
{
};

TEST_F(ColliderTest, BoxesAreHitOnTheirNearFaceThroughRotationAndScale)
{
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform().localScale = {2, 2, 2};
    GameObject* box = Box("Box", {0, 0, 3}, Vector3::One(), pivot); // world centre (0, 0, 6), 2 units across
    auto hit = Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), box);
    EXPECT_NEAR(hit->distance, 15, 1e-4f);
    ExpectNear(hit->point, {0, 0, 5});
    ExpectNear(hit->normal, {0, 0, -1});

    // Turned 45 degrees about y, its leading edge is at sqrt(2) from the centre. Queries see moves made
    // since the frame's first query once the shapes are synced (or from the next frame on).
    box->transform().localRotation = Quaternion::AngleAxis(45, Vector3::Up());
    Physics::SyncTransforms();
    hit = Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 16 - std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(std::abs(hit->normal.x), std::sqrt(0.5f), 1e-3f);

    // Moving the parent moves the collider, from the next frame on; the old place is empty then.
    pivot->transform().localPosition = {10, 0, 0};
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}))) << "within the frame: where it was";
    Step();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1})));
    EXPECT_TRUE(Physics::Raycast(Ray({10, 0, -10}, {0, 0, 1})));
    // With automatic syncing every query sees the latest move.
    Physics::autoSyncTransforms = true;
    pivot->transform().localPosition = {0, 0, 0};
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1})));
    Physics::autoSyncTransforms = false;
}

TEST_F(ColliderTest, AColliderAddedInTheFrameIsHitAtOnce)
{
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1})));
    Box("New", {0, 0, 0});
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1})));
}

TEST_F(ColliderTest, DistanceLimitsInsideStartsAndRaycastAllOrder)
{
    Box("Near", {0, 0, 0});
    Box("Far", {0, 0, 5});
    const Ray ray({0, 0, -10}, {0, 0, 1});
    EXPECT_EQ(NameOf(Physics::Raycast(ray, 9.5f)), "Near") << "a hit exactly at the limit counts";
    EXPECT_EQ(NameOf(Physics::Raycast(ray, 9.49f)), "-");
    EXPECT_EQ(NameOf(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))), "Far") << "a ray from inside a box passes out of it";
    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Far");
    EXPECT_TRUE(Physics::RaycastAll(ray, -1).empty());
}

TEST_F(ColliderTest, LayersDisabledInactiveAndDestroyedCollidersAreSkipped)
{
    ASSERT_TRUE(LayerMask::SetLayerName(9, "PickingTestBlocks"));
    GameObject* front = Box("Front", {0, 0, 0});
    GameObject* back = Box("Back", {0, 0, 5});
    front->SetLayer(9);
    const Ray ray({0, 0, -10}, {0, 0, 1});
    EXPECT_EQ(NameOf(Physics::Raycast(ray, INFINITY, LayerMask::GetMask({"PickingTestBlocks"}))), "Front");
    EXPECT_EQ(NameOf(Physics::Raycast(ray, INFINITY, ~LayerMask::GetMask({"PickingTestBlocks"}))), "Back");
    back->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast(Ray({0, 0, 3}, {0, 0, 1}))), "-") << "the default mask leaves Ignore Raycast out";
    back->SetLayer(0);
    Physics::SyncTransforms();

    front->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Back");
    front->GetComponent<BoxCollider>()->SetEnabled(true);
    front->SetActive(false);
    EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Back");
    front->SetActive(true);
    EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Front");
    GameObject::Destroy(front);
    Step();
    EXPECT_EQ(NameOf(Physics::Raycast(ray)), "Back");
    LayerMask::SetLayerName(9, "");
}

TEST_F(ColliderTest, PlanesAreHitFromEitherSideWithinTheirSize)
{
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<PlaneCollider>()->size = {4, 2};
    auto down = Physics::Raycast(Ray({1.9f, 3, 0.9f}, {0, -1, 0}));
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 3, 1e-5f);
    ExpectNear(down->normal, {0, 1, 0});
    auto up = Physics::Raycast(Ray({0, -2, 0}, {0, 1, 0}));
    ASSERT_TRUE(up);
    ExpectNear(up->normal, {0, -1, 0});
    EXPECT_FALSE(Physics::Raycast(Ray({2.1f, 3, 0}, {0, -1, 0}))) << "beyond its width";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 3, 0}, {1, 0, 0}))) << "along it";
    // Tilted, the plane's up axis turns with its object.
    floor->transform().localRotation = Quaternion::AngleAxis(90, Vector3::Right());
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1})));
}

TEST_F(ColliderTest, MeshCollidersTestTheirMeshBoundsAndFollowAMeshSwap)
{
    GameObject* part = GameObject::Create("Part");
    auto* filter = part->AddComponent<MeshFilter>();
    filter->sharedMesh = PrimitiveMeshes::Box({1, 1, 1});
    part->AddComponent<MeshCollider>();
    EXPECT_NEAR(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}))->distance, 9.5f, 1e-4f);
    filter->sharedMesh = PrimitiveMeshes::Box({1, 1, 4});
    Physics::SyncTransforms();
    EXPECT_NEAR(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}))->distance, 8, 1e-4f);
    filter->sharedMesh = nullptr;
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1})));
}

TEST_F(ColliderTest, PrimitivesComeWithTheirColliders)
{
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
    cube->transform().localPosition = {0, 0, 2};
    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform().localPosition = {0, -3, 0};
    Physics::SyncTransforms();
    EXPECT_EQ(NameOf(Physics::Raycast(camera->ScreenPointToRay(Vector2{540, 960}))), "Cube");
    EXPECT_EQ(NameOf(Physics::Raycast(Ray({3, 0, 0}, {0, -1, 0}))), "Ground");
}

// Touches on a small scene through the event system: the UI first, then the colliders the camera sees.
class PointerRoutingTest : public scene3d_test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        camera->gameObject().AddComponent<PhysicsRaycaster>();
        for (auto [name, position, size] :
             {std::tuple{"A", Vector3{0, 0, 0}, Vector3::One()}, std::tuple{"B", Vector3{2, 0, 0}, Vector3::One()},
              std::tuple{"Wall", Vector3{0, 0, 6}, Vector3{6, 6, 1}}})
        {
            GameObject* box = Box(name, position, size);
            auto* trigger = box->AddComponent<ui::EventTrigger>();
            std::string label = name;
            for (auto type :
                 {ui::EventTriggerType::PointerDown, ui::EventTriggerType::PointerUp,
                  ui::EventTriggerType::PointerClick, ui::EventTriggerType::BeginDrag, ui::EventTriggerType::EndDrag})
                trigger->AddListener(type,
                                     [this, label, type](ui::PointerEventData&)
                                     {
                                         static const char* kinds[] = {"down", "up",  "click", "begin",
                                                                       "drag", "end", "scroll"};
                                         log.push_back(label + ":" + kinds[static_cast<int>(type)]);
                                     });
        }
        canvas = ui::UiBuilder::CreateCanvas("Canvas");
        button = ui::UiBuilder::CreateButton(canvas->gameObject(), "Over", "", [this] { log.push_back("button"); },
                                             {60, 60});
        auto* rect = button->GetComponent<ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        Vector3 b = camera->WorldToScreenPoint({2, 0, 0});
        rect->anchoredPosition = {b.x - 30, b.y - 30}; // over the middle of B only
        rect->sizeDelta = {60, 60};
        Step();
    }

    std::string Tap(Vector2 point)
    {
        log.clear();
        auto& events = ui::EventSystem::Current();
        events.PointerDown(0, point);
        events.PointerUp(0, point);
        std::string joined;
        for (auto& entry : log)
            joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }
    Vector2 ScreenOf(Vector3 world) const
    {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    ui::Canvas* canvas = nullptr;
    ui::Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerRoutingTest, ATableOfScreenPointsReachesTheRightReceiver)
{
    struct Case
    {
        Vector3 world; // the screen point is where this shows
        const char* expected;
    } cases[] = {
        {{0, 0, -0.5f}, "A:down A:up A:click"},          // A's face, in front of the wall
        {{0.45f, 0.45f, -0.5f}, "A:down A:up A:click"},  // near its corner
        {{2, 0.42f, -0.5f}, "B:down B:up B:click"},      // B's upper part, outside the button
        {{2, 0, -0.5f}, "button"},                       // the button over B's middle takes it
        {{-2, 2, 5.5f}, "Wall:down Wall:up Wall:click"}, // only the wall behind
        {{-20, 0, 5.5f}, ""},                            // nothing there
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tap(ScreenOf(c.world)), c.expected) << "at world point " << c.world.x << ", " << c.world.y;
    EXPECT_EQ(ui::EventSystem::Current().IsPointerOverGameObject(0), false) << "a 3D object is not the UI";
}

TEST_F(PointerRoutingTest, ADragFromABlockGoesToItAndAReleaseElsewhereDoesNotClick)
{
    log.clear();
    auto& events = ui::EventSystem::Current();
    Vector2 start = ScreenOf({0, 0, -0.5f});
    events.PointerDown(0, start);
    events.PointerMove(0, start + Vector2{5, 0}); // under the threshold
    events.PointerMove(0, ScreenOf({-2, 2, 5.5f}));
    events.PointerUp(0, ScreenOf({-2, 2, 5.5f}));
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:begin", "A:up", "A:end"}));
}

TEST_F(PointerRoutingTest, MasksAndADisabledRaycasterKeepTouchesFromTheScene)
{
    ASSERT_TRUE(LayerMask::SetLayerName(10, "PointerTestHidden"));
    GameObject* aObject = camera->gameObject().scene()->FindRoot("A");
    ASSERT_NE(aObject, nullptr);
    aObject->SetLayer(10);
    Physics::SyncTransforms();
    camera->cullingMask = WithLayer(-1, 10, false);
    EXPECT_EQ(Tap(ScreenOf({0, 0, -0.5f})), "Wall:down Wall:up Wall:click") << "the camera does not show A's layer";
    camera->cullingMask = -1;
    camera->GetComponent<PhysicsRaycaster>()->eventMask = WithLayer(-1, 10, false);
    EXPECT_EQ(Tap(ScreenOf({0, 0, -0.5f})), "Wall:down Wall:up Wall:click");
    camera->GetComponent<PhysicsRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Tap(ScreenOf({0, 0, -0.5f})), "");
    LayerMask::SetLayerName(10, "");
}

TEST_F(PointerRoutingTest, TheCameraOfHighestDepthIsAskedFirst)
{
    GameObject* top = GameObject::Create("TopCamera");
    top->transform().localPosition = {100, 0, -10};
    auto* topCamera = top->AddComponent<Camera>();
    topCamera->depth = 3;
    top->AddComponent<PhysicsRaycaster>();
    GameObject* far = Box("Far", {100, 0, 0});
    Physics::SyncTransforms();
    int farClicks = 0;
    far->AddComponent<ui::EventTrigger>()->AddListener(ui::EventTriggerType::PointerClick,
                                                       [&](ui::PointerEventData&) { ++farClicks; });
    EXPECT_EQ(Tap({540, 960}), "");
    EXPECT_EQ(farClicks, 1);
    topCamera->SetEnabled(false);
    EXPECT_EQ(Tap({540, 960}), "A:down A:up A:click");
}

} // namespace
