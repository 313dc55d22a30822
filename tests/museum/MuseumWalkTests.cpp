/*
 * Checks how an avatar moves, turns and spawns on a small floor, and how pedestal pieces, signs
 * and heads are placed or aimed. The walking tests pass a stick, a look delta and a frame time
 * straight to AvatarController::Move, then read back position, angles and walked distance. The
 * pedestal tests wire their pieces up by hand and call the layout methods without stepping a
 * frame, whereas the billboard and the look-at are updated by Step.
 */
#include "engine/core/GameObject.h"
#include "museum/grid/PedestalLayout.h"
#include "engine/render/Camera.h"
#include "museum/walk/AvatarController.h"
#include "museum/walk/WalkHelpers.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::Museum::AvatarController;
using Cretavale::Museum::AvatarInput;
using engine::Vector3;

// The floor the tests walk on: x and z within [-2, 2].
class SquareFloor final : public Cretavale::Museum::IWalkableSurface
{
public:
    // Pulls a point back to the edge when it lies at most maxDistance outside, measured on x and z
    // separately, and drops it to height 0. With a reach of 0.3, z 2.2 becomes 2, while z 2.5
    // exceeds 2.3 and gives no position.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const override
    {
        if (std::abs(point.x) > 2 + maxDistance || std::abs(point.z) > 2 + maxDistance)
            return std::nullopt;
        return Vector3{std::clamp(point.x, -2.0f, 2.0f), 0, std::clamp(point.z, -2.0f, 2.0f)};
    }
};

class MuseumWalkTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        engine::GameObject* body = engine::GameObject::Create("Avatar");
        holder = engine::GameObject::Create("CameraHolder", body);
        avatar = body->AddComponent<AvatarController>();
        avatar->CameraPosition = &holder->transform();
        avatar->surface = &floor;
        avatar->input = [](float) { return AvatarInput{}; }; // the tests move it frame by frame
    }
    Vector3 Position() const { return avatar->gameObject().transform().position(); }

    SquareFloor floor;
    engine::GameObject* holder = nullptr;
    AvatarController* avatar = nullptr;
};

// The stick's length sets the speed and is capped at 1: {1, 1} is 1.41 long yet covers 5 × 0.1 =
// 0.5 m, while {0.3, 0.4} is 0.5 long and covers 0.25 m. Speed is the share of full speed, here
// 0.25 / 0.5 = 0.5.
TEST_F(MuseumWalkTest, AFullStickMovesAtPlayerSpeedStraightAndDiagonally)
{
    struct Case
    {
        engine::Vector2 stick;
        float metres; // in 0.1 s at 5 m/s
    };
    for (const Case& c : {Case{{0, 1}, 0.5f}, Case{{1, 1}, 0.5f}, Case{{-1, 1}, 0.5f}, Case{{0.3f, 0.4f}, 0.25f}})
    {
        // Each case starts at the origin with a zeroed count, so the distance from the origin is
        // this one step and WalkedDistance carries nothing over.
        avatar->gameObject().transform().SetPosition({0, 0, 0});
        avatar->WalkedDistance = 0;
        avatar->Move({c.stick, {}}, 0.1f);
        const Vector3 at = Position();
        EXPECT_NEAR(std::sqrt(at.x * at.x + at.z * at.z), c.metres, 1e-4f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(avatar->WalkedDistance, c.metres, 1e-4f);
        EXPECT_NEAR(avatar->Speed, c.metres / 0.5f, 1e-4f);
        EXPECT_TRUE(avatar->walk);
    }
}

TEST_F(MuseumWalkTest, AStepOffTheWalkableAreaIsRejected)
{
    avatar->gameObject().transform().SetPosition({0, 0, 2});
    avatar->Move({{0, 1}, {}}, 0.1f); // to z 2.5: 0.5 past the edge, beyond the 0.3 m the sample may reach
    EXPECT_NEAR(Position().z, 2, 1e-5f);
    EXPECT_EQ(avatar->WalkedDistance, 0);
    EXPECT_FALSE(avatar->walk);
    avatar->Move({{0, 1}, {}}, 0.04f); // 0.2 past: the edge is within reach, the body stands on it
    EXPECT_NEAR(Position().z, 2, 1e-5f);
    // The count takes the step asked for, 5 × 0.04 = 0.2 m, although the body was set back to the
    // edge and ended where it began.
    EXPECT_NEAR(avatar->WalkedDistance, 0.2f, 1e-5f);
}

// A look delta of 0.02 turns 2 degrees, so one unit is 100 degrees at this frame time. The stick
// stays at zero throughout, which leaves turning as the cause when walk is set.
TEST_F(MuseumWalkTest, TurningMoreThanADegreeAFramePlaysTheWalkWhileStanding)
{
    avatar->Move({{}, {0.02f, 0}}, 1.0f / 60); // 2 degrees
    EXPECT_TRUE(avatar->walk);
    EXPECT_NEAR(avatar->m_HorizontalAngle, 2, 1e-4f);
    avatar->Move({{}, {0.005f, 0}}, 1.0f / 60); // half a degree
    EXPECT_FALSE(avatar->walk);
    // Yaw wraps within [0, 360].
    avatar->Move({{}, {-0.1f, 0}}, 1.0f / 60);
    // 2 + 0.5 - 10 = -7.5, which wraps to 352.5.
    EXPECT_NEAR(avatar->m_HorizontalAngle, 352.5f, 1e-3f);
}

// A negative look delta raises the angle, and a positive angle points down. Both deltas overshoot
// by far, to 500 and then to 89 - 1000 = -911, and the clamp yields the limit itself, hence the
// exact comparisons.
TEST_F(MuseumWalkTest, PitchStopsAtEightyNineDegrees)
{
    avatar->Move({{}, {0, -5}}, 1.0f / 60); // 500 degrees down
    EXPECT_EQ(avatar->m_VerticalAngle, 89);
    avatar->Move({{}, {0, 10}}, 1.0f / 60);
    EXPECT_EQ(avatar->m_VerticalAngle, -89);
    const Vector3 look = holder->transform().rotation() * Vector3::Forward();
    EXPECT_GT(look.y, 0.99f) << "the camera looks up, not over backwards";
}

TEST_F(MuseumWalkTest, WalkingCountsFromZeroAndSpawnsFaceTheSpawnsWay)
{
    avatar->WalkedDistance = 7;
    // Starting a walk clears the earlier 7 m; no frame runs before the checks, so the walking time
    // is still 0 as well.
    avatar->SetWalking(true);
    EXPECT_EQ(avatar->WalkedDistance, 0);
    EXPECT_EQ(avatar->GetWalkingSeconds(), 0);
    engine::GameObject* spawn = engine::GameObject::Create("Spawn");
    spawn->transform().localPosition = {1, 0, -1};
    spawn->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
    // A pitch left from before the spawn, which MoveToSpawn has to level while it takes the yaw
    // from the spawn's rotation.
    avatar->m_VerticalAngle = 30;
    avatar->MoveToSpawn(spawn->transform());
    EXPECT_NEAR(Position().x, 1, 1e-5f);
    EXPECT_NEAR(avatar->m_HorizontalAngle, 90, 1e-3f);
    EXPECT_EQ(avatar->m_VerticalAngle, 0);
    // Forward is now along +x.
    avatar->Move({{0, 1}, {}}, 0.1f);
    EXPECT_NEAR(Position().x, 1.5f, 1e-4f);
}

// ---- the pedestal's pieces ----

using Cretavale::Museum::PedestalEffectsController;
using Cretavale::Museum::PedestalProportions;
using Cretavale::Museum::SetPedestalProportions;

engine::Transform* Piece(const char* name, engine::GameObject* parent)
{
    return &engine::GameObject::Create(name, parent)->transform();
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Sign and camera both stand at the origin, so the sign's direction comes from the camera's
// rotation: yaw 90 turns the camera to +x and the sign to -x. The head looks along target minus
// head, {0, 0, 3} - {1, 0, 0} = {-1, 0, 3}, normalised. Each change of camera or target needs
// another Step before it shows.
TEST_F(MuseumWalkTest, ABillboardFacesAwayFromTheMainCameraAndALookAtFollowsItsTarget)
{
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
    eye->AddComponent<engine::Camera>();
    auto* sign = engine::GameObject::Create("Sign")->AddComponent<Cretavale::Museum::Billboard>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform().localPosition = {0, 0, 3};
    auto* head = engine::GameObject::Create("Head")->AddComponent<Cretavale::Museum::LookAt>();
    head->gameObject().transform().localPosition = {1, 0, 0};
    head->target = &target->transform();
    Step();
    ASSERT_NE(sign->Camera(), nullptr);
    ExpectNear(sign->gameObject().transform().forward(), -eye->transform().forward(), "the sign after the first frame");
    ExpectNear(head->gameObject().transform().forward(), Vector3{-1, 0, 3}.Normalized(), "the head");

    eye->transform().localRotation = engine::Quaternion::Euler(0, -30, 0);
    target->transform().localPosition = {1, 0, -2};
    Step();
    ExpectNear(sign->gameObject().transform().forward(), -eye->transform().forward(), "the sign after the camera turned");
    ExpectNear(head->gameObject().transform().forward(), Vector3{0, 0, -1}, "the head after the target moved");
}

// A centre of 2 × 1 × 3 has half extents 1, 0.5 and 1.5. The index decides the place: sides run
// +z, +x, -z, -x, and corners start at +x +z and go round the same way. The rock takes 0.9 of
// width and depth, giving 1.8 and 2.7, and the navigation volume adds 1.1 to each, giving 3.1 and
// 4.1.
TEST_F(MuseumWalkTest, APedestalKeepsItsPiecesOnTheEdgesOfItsCentre)
{
    auto* root = engine::GameObject::Create("Pedestal");
    auto* layout = root->AddComponent<SetPedestalProportions>();
    auto* look = root->AddComponent<PedestalProportions>();
    look->center_t = Piece("Centre", root);
    for (int i = 0; i < 4; ++i)
    {
        look->sides_t.push_back(Piece("Side", root));
        look->corners_t.push_back(Piece("Corner", root));
    }
    look->woodenPlaque_t = {Piece("PlaqueRight", root), Piece("PlaqueLeft", root)};
    look->rock_t = Piece("Rock", root);
    layout->center_t = {look->center_t};
    layout->pedestalProportions = {look};
    layout->glow_t = Piece("Glow", root);
    layout->proportions = {2, 1, 3};
    layout->yRockScale = 0.5f;
    layout->Layout();

    struct Expect
    {
        engine::Transform* piece;
        Vector3 position;
    };
    for (const Expect& e : {Expect{look->sides_t[0], {0, 0, 1.5f}}, Expect{look->sides_t[1], {1, 0, 0}},
                            Expect{look->sides_t[2], {0, 0, -1.5f}}, Expect{look->sides_t[3], {-1, 0, 0}},
                            Expect{look->corners_t[0], {1, 0.5f, 1.5f}}, Expect{look->corners_t[1], {1, 0.5f, -1.5f}},
                            Expect{look->corners_t[2], {-1, 0.5f, -1.5f}}, Expect{look->corners_t[3], {-1, 0.5f, 1.5f}},
                            Expect{look->woodenPlaque_t[0], {1, 0, 0}}, Expect{look->woodenPlaque_t[1], {-1, 0, 0}}})
    {
        const Vector3 at = e.piece->localPosition;
        EXPECT_NEAR(at.x, e.position.x, 1e-5f) << e.piece->gameObject().name();
        EXPECT_NEAR(at.y, e.position.y, 1e-5f) << e.piece->gameObject().name();
        EXPECT_NEAR(at.z, e.position.z, 1e-5f) << e.piece->gameObject().name();
    }
    EXPECT_EQ(look->sides_t[1]->localScale.x, 3) << "the right side runs the centre's depth";
    EXPECT_EQ(look->sides_t[0]->localScale.x, 2);
    EXPECT_NEAR(look->rock_t->localScale.x, 1.8f, 1e-5f);
    EXPECT_EQ(look->rock_t->localScale.y, 0.5f);
    EXPECT_NEAR(look->rock_t->localScale.z, 2.7f, 1e-5f);
    EXPECT_EQ(layout->glow_t->localScale.z, 3);
    EXPECT_NEAR(layout->navigationModifier.size.x, 3.1f, 1e-5f);
    EXPECT_EQ(layout->navigationModifier.size.y, 4);
    EXPECT_NEAR(layout->navigationModifier.size.z, 4.1f, 1e-5f);
    // Half the volume's height of 4, which puts its underside at 0.
    EXPECT_EQ(layout->navigationModifier.center.y, 2);
}

// Layout is called on the proportions component itself, so the size is the centre's own scale:
// half of 4 puts the second side at x 2, and half of 2 puts the third corner at z -1. The plaque
// list stays empty and the rock unset, and Layout has to cope with both.
TEST_F(MuseumWalkTest, APedestalWithoutPlaqueScreenOrRockLaysOutOnlyItsSidesAndCorners)
{
    auto* root = engine::GameObject::Create("Pedestal");
    auto* look = root->AddComponent<PedestalProportions>();
    look->center_t = Piece("Centre", root);
    look->center_t->localScale = {4, 1, 2};
    for (int i = 0; i < 4; ++i)
    {
        look->sides_t.push_back(Piece("Side", root));
        look->corners_t.push_back(Piece("Corner", root));
    }
    look->Layout();
    EXPECT_EQ(look->sides_t[1]->localPosition.x, 2);
    EXPECT_EQ(look->corners_t[2]->localPosition.z, -1);
}

TEST_F(MuseumWalkTest, AHiddenAlertStaysHiddenAndThePoseEffectReplays)
{
    auto* root = engine::GameObject::Create("Pedestal");
    auto* effects = root->AddComponent<PedestalEffectsController>();
    effects->alertObject = engine::GameObject::Create("Alert", root);
    effects->setPoseEffectObject = engine::GameObject::Create("Effect", root);
    effects->SetAlert(true);
    EXPECT_TRUE(effects->alertObject->activeSelf());
    effects->UpdateAlertVisibility(false);
    EXPECT_FALSE(effects->alertObject->activeSelf());
    // A request made while alerts are hidden does not switch the object on; it takes restored
    // visibility and then a new request, as below.
    effects->SetAlert(true);
    EXPECT_FALSE(effects->alertObject->activeSelf()) << "the alerts are hidden (edit mode)";
    effects->UpdateAlertVisibility(true);
    effects->SetAlert(true);
    EXPECT_TRUE(effects->alertObject->activeSelf());
    effects->ShowPoseEffect();
    EXPECT_TRUE(effects->setPoseEffectObject->activeSelf());
}

} // namespace
