/*
 * Checks the engine's maths, layer masks, cached transforms and cameras, mostly against numbers
 * that can be worked out by hand. Other checks go there and back, or compare two routes to one
 * value, so they need no fixed result. The transform tests create objects and need a running
 * engine, while the camera tests add a prepared scene. There the camera starts at z = -10, looks
 * along +z and draws to a screen of 1080 by 1920, and the expected numbers rest on that.
 */
#include "Scene3dTestSupport.h"
#include "engine/core/Geometry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/RenderWorld.h"

#include <cmath>

using namespace engine;
using scene3d_test::ExpectNear;

namespace
{

TEST(Matrix4x4Test, TrsMatchesTheTransformsPointMappingAndInvertsBack)
{
    const Quaternion rotation = Quaternion::Euler(30, 45, 10);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 3, 0.5f});
    const Vector3 local{0.3f, -1, 4};
    // Scale comes first, then rotation, then the move. The local point becomes (0.6, -3, 2) after
    // scaling, and only then is it turned and shifted by (1, 2, 3).
    ExpectNear(m.MultiplyPoint3x4(local), Vector3{1, 2, 3} + rotation * Vector3::Scale({2, 3, 0.5f}, local));
    ExpectNear(m.InverseAffine().MultiplyPoint3x4(m.MultiplyPoint3x4(local)), local);
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(local)), local);
    // A zero scale cannot be undone: the affine inverse is zero rather than infinities.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1}).InverseAffine();
    EXPECT_EQ(flat.MultiplyVector({1, 1, 1}), Vector3{});
}

TEST(GeometryTest, PlaneRaycastCases)
{
    // The plane lies at y = 1, so a ray from y = 5 straight down travels 4 units.
    const Plane ground(Vector3::Up(), Vector3{0, 1, 0});
    // An empty enter stands for a miss. The slanted case expects 4 times the root of 2 and not 4,
    // so the distance is measured along a direction of unit length.
    struct Case
    {
        Ray ray;
        std::optional<float> enter;
    } cases[] = {
        {Ray({0, 5, 0}, {0, -1, 0}), 4.0f},                   // straight down onto it
        {Ray({0, 5, 0}, {0, -1, 1}), 4.0f * std::sqrt(2.0f)}, // slanted
        {Ray({0, 5, 0}, {0, 1, 0}), std::nullopt},            // pointing away: behind the origin
        {Ray({0, 5, 0}, {1, 0, 0}), std::nullopt},            // parallel
        {Ray({0, -3, 0}, {0, 1, 0}), 4.0f},                   // from below
    };
    for (const auto& c : cases)
    {
        auto enter = ground.Raycast(c.ray);
        // An assertion rather than an expectation, since c.enter is dereferenced below and must
        // hold a value whenever enter does.
        ASSERT_EQ(enter.has_value(), c.enter.has_value());
        if (enter)
        {
            EXPECT_NEAR(*enter, *c.enter, 1e-4f);
        }
    }
    EXPECT_NEAR(ground.GetDistanceToPoint({3, 4, 5}), 3, 1e-5f);
    // The sign follows the turn about the axis: from forward to right about up is positive, the
    // other way negative.
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vector3::Forward(), -Vector3::Right(), Vector3::Up()), -90, 1e-3f);
}

TEST(GeometryTest, LookRotationPointsForwardAlongTheDirection)
{
    // The directions need not have unit length. The last one is parallel to world up, where a
    // cross product with up gives no sideways axis, so it needs a way of its own.
    for (Vector3 direction :
         {Vector3{1, 0, 0}, Vector3{0, -1, 1}, Vector3{-2, 1, -3}, Vector3{0, 0, -1}, Vector3{0, 1, 0}})
    {
        Quaternion q = LookRotation(direction);
        ExpectNear(q * Vector3::Forward(), direction.Normalized());
    }
}

TEST(LayerMaskTest, NamesMasksAndCullingChanges)
{
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    ASSERT_TRUE(LayerMask::SetLayerName(20, "GeometryTestLayer"));
    EXPECT_FALSE(LayerMask::SetLayerName(21, "GeometryTestLayer")) << "a name belongs to one layer";
    // Layers are bits of a 32-bit mask, so 31 is the highest valid index.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Outside"));
    // An unknown name adds no bit. Its index is -1, and shifting by that would be undefined.
    EXPECT_EQ(LayerMask::GetMask({"Default", "GeometryTestLayer", "Unknown"}), (1 << 0) | (1 << 20));
    // All bits set, so clearing layer 20 must leave its neighbour 19 in place.
    int32_t mask = -1;
    mask = WithLayer(mask, 20, false);
    EXPECT_FALSE(LayerMask(mask).Contains(20));
    EXPECT_TRUE(LayerMask(mask).Contains(19));
    EXPECT_TRUE(LayerMask(WithLayer(mask, 20, true)).Contains(20));
    EXPECT_TRUE(LayerMask::SetLayerName(20, ""));
}

class TransformCacheTest : public testing_support::EngineTest
{
};

// Local values are plain fields written directly, with no setter to mark a cached matrix as stale.
// The cache has to notice changes when it is read, including those made to a parent.
TEST_F(TransformCacheTest, TheWorldMatrixFollowsLocalValuesParentsAndReparenting)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    GameObject* other = GameObject::Create("Other");
    child->transform().localPosition = {1, 0, 0};
    parent->transform().localPosition = {0, 5, 0};
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), {1, 5, 0});
    // The version may change only when the world matrix does, so a second read must give the same
    // number.
    const uint64_t version = child->transform().worldVersion();
    EXPECT_EQ(child->transform().worldVersion(), version) << "nothing changed";

    parent->transform().localRotation = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), child->transform().position());
    // Only the parent was turned, yet the child's version must move as well, or users of the child
    // would keep an old matrix.
    EXPECT_NE(child->transform().worldVersion(), version);

    parent->transform().localScale = {2, 2, 2};
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), child->transform().position());

    other->transform().localPosition = {10, 0, 0};
    child->SetParent(other);
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), child->transform().position());
    // With a local position of zero the child sits exactly on its new parent, at x = 10; the write
    // of 3 below then gives 13.
    child->transform().localPosition = {};
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), {10, 0, 0});
    child->transform().localPosition.x = 3; // a write to one component is seen too
    ExpectNear(child->transform().localToWorldMatrix().GetPosition(), {13, 0, 0});
}

TEST_F(TransformCacheTest, ABatchChecksEachTransformOnceAndSeesChangesAfterIt)
{
    GameObject* object = GameObject::Create("Moving");
    {
        // The inner scope ends this batch before the object moves. The second batch must read the
        // new position and not what the first one found.
        TransformBatch batch;
        ExpectNear(object->transform().localToWorldMatrix().GetPosition(), {});
    }
    object->transform().localPosition = {0, 0, 7};
    TransformBatch batch;
    ExpectNear(object->transform().localToWorldMatrix().GetPosition(), {0, 0, 7});
}

class CameraTest : public scene3d_test::SceneTest
{
};

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorldInBothProjections)
{
    for (bool orthographic : {false, true})
    {
        camera->orthographic = orthographic;
        camera->gameObject().transform().localRotation = Quaternion::Euler(20, -30, 0);
        // The z of a screen point is its depth in front of the camera, not a pixel value. The
        // points cover the centre, a corner and a spot close to the camera.
        for (Vector3 screen : {Vector3{540, 960, 5}, Vector3{0, 0, 12}, Vector3{1000, 100, 0.5f}})
        {
            Vector3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneThroughThePoint)
{
    Ray centre = camera->ScreenPointToRay(Vector2{540, 960});
    ExpectNear(centre.origin, {0, 0, -10 + camera->nearClipPlane});
    ExpectNear(centre.direction, {0, 0, 1});
    // The top edge of the screen is half the vertical field of view up.
    Ray top = camera->ScreenPointToRay(Vector2{540, 1920});
    // The dot product of two unit vectors is the cosine of the angle between them; the factor
    // turns radians into degrees.
    const float angle = std::acos(Vector3::Dot(top.direction, Vector3::Forward())) * 57.29578f;
    EXPECT_NEAR(angle, camera->fieldOfView * 0.5f, 1e-2f);
    // The tolerance is this wide because the expected depth is written as 0, while the point lies
    // 20 units along the ray.
    ExpectNear(camera->WorldToScreenPoint(top.GetPoint(20)), {540, 1920, 0}, 20.0f);

    camera->orthographic = true;
    // The size is half the visible height, so the ray at the top edge starts at y = 4. Its
    // direction stays straight ahead, as orthographic rays are parallel.
    camera->orthographicSize = 4;
    Ray side = camera->ScreenPointToRay(Vector2{540, 1920});
    ExpectNear(side.direction, {0, 0, 1});
    ExpectNear(side.origin, {0, 4, -10 + camera->nearClipPlane});
}

TEST_F(CameraTest, TheViewportRectangleShiftsScreenPoints)
{
    camera->rect = {0.5f, 0, 0.5f, 0.5f}; // the lower-right quarter
    // The viewport covers x from 540 to 1080 and y from 0 to 960, so its middle is (810, 480). The
    // depth of 10 is the camera's distance and does not depend on the rectangle.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {810, 480, 10}, 1e-2f);
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
    EXPECT_EQ(camera->pixelWidth(), 540);
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndLeaveTheListWhenOff)
{
    GameObject* overlay = GameObject::Create("Overlay");
    auto* second = overlay->AddComponent<Camera>();
    second->depth = 5;
    GameObject* under = GameObject::Create("Under");
    auto* first = under->AddComponent<Camera>();
    first->depth = -1;
    // The fixture's camera existed before the other two, so this order comes from depth and not
    // from creation.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, camera, second}));
    // Both ways of switching off are covered: a disabled component and an inactive object.
    second->SetEnabled(false);
    under->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera}));
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 0u);
}

TEST_F(CameraTest, FrustumTestKeepsWhatIsInViewAndDropsWhatIsBehindOrBeyond)
{
    EXPECT_TRUE(camera->CanSee(Bounds({0, 0, 0}, {1, 1, 1})));
    // The box is centred half a unit in front of the camera. Overlapping the view in part is
    // enough to be seen.
    EXPECT_TRUE(camera->CanSee(Bounds({0, 0, -9.5f}, {4, 4, 4}))) << "the near plane cuts it";
    EXPECT_FALSE(camera->CanSee(Bounds({0, 0, -20}, {1, 1, 1}))) << "behind";
    EXPECT_FALSE(camera->CanSee(Bounds({0, 0, 2000}, {1, 1, 1}))) << "past the far plane";
    EXPECT_FALSE(camera->CanSee(Bounds({50, 0, 0}, {1, 1, 1}))) << "off to the side";
}

} // namespace
