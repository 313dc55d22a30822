/*
 * Renders the demo scene in a GL window and judges captured frames by colour. The fixture loads
 * the scene and keeps its grid, PixelOf turns world points into capture pixels, and the small
 * predicates test a pixel against loose colour ranges. One test checks chosen points and the share
 * of the picture that the colours cover, the other clicks a block and looks at the same pixel
 * before and after.
 */
#include "GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/demo/SceneDemo.h"
#include "engine/render/Camera.h"

using namespace engine;
using gltest::Rgb;
using gltest::Split;

namespace
{

// The scene demo at its fixed starting camera, compared with what it should show at chosen points and in
// coverage (tolerant: no byte-exact picture).
class SceneDemoPixelTest : public gltest::GlWindowTest
{
protected:
    // The scene has to be registered before it can be loaded by name. A main camera is the sign
    // that loading is done, and the grid is then found from the camera's grandparent.
    void SetUp() override
    {
        GlWindowTest::SetUp();
        // The window's logical size is 540x960 here; the canvas scales its 1080x1920 design to it.
        demo::RegisterSceneDemo(Engine());
        Engine().Scenes().LoadScene(demo::kSceneName);
        ASSERT_TRUE(Engine().RunUntil([] { return Camera::main() != nullptr; }, 10));
        Step();
        grid = Camera::main()->gameObject().parent()->parent()->Find("Grid");
    }
    // A world point's pixel in the capture (rows from the top).
    static std::pair<int, int> PixelOf(Vector3 world)
    {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        // Screen y counts from the bottom and capture rows from the top, so y = 659.5 is cut to
        // 659 and becomes row 959 - 659 = 300.
        return {static_cast<int>(s.x), 960 - 1 - static_cast<int>(s.y)};
    }
    GameObject* grid = nullptr;
};

bool Sky(Rgb p)
{
    return std::abs(p.r - 135) <= 2 && std::abs(p.g - 179) <= 2 && std::abs(p.b - 219) <= 2;
}
// Green has to lead both other channels: (90, 140, 60) passes, while the sky's (135, 179, 219)
// fails because its blue is above its green.
bool Grass(Rgb p)
{
    return p.g > p.r + 15 && p.g > p.b + 30;
}
bool Bone(Rgb p)
{
    return p.r > 110 && p.g > 105 && p.b > 95 && p.r - p.b < 35;
} // pale, unsaturated
// Red must exceed blue by more than 40 here and by less than 35 for bone, so no pixel counts as
// both. (200, 170, 120) is sand with a difference of 80.
bool Sand(Rgb p)
{
    return p.r > 150 && p.g > 130 && p.b > 90 && p.r > p.b + 40;
}

TEST_F(SceneDemoPixelTest, TheFixedViewShowsSkyGroundGridSkeletonAndButtonWhereExpected)
{
    auto frame = window->CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    auto at = [&](std::pair<int, int> p) { return Split(frame.At(p.first, p.second)); };

    EXPECT_TRUE(Sky(Split(frame.At(270, 120)))) << "the sky above the horizon";
    // The index works out to 108 + 36 + 9 = 153, the same block that the click test breaks. The
    // sampled point lies 0.25 above the block's position.
    GameObject* topBlock = grid->GetChild(2 * 3 * 18 + 2 * 18 + 9);
    EXPECT_TRUE(Grass(at(PixelOf(topBlock->transform().position() + Vector3{0, 0.25f, 0})))) << "a top block's grass";
    GameObject* pelvis = Camera::main()->gameObject().parent()->parent()->Find("DemoSkeleton/Pelvis");
    ASSERT_NE(pelvis, nullptr);
    Rgb pelvisPixel = at(PixelOf(pelvis->transform().position()));
    EXPECT_TRUE(Bone(pelvisPixel)) << "the skeleton's pelvis " << pelvisPixel.r << " " << pelvisPixel.g << " "
                                   << pelvisPixel.b;
    EXPECT_TRUE(Sand(at(PixelOf({2.5f, -0.25f, -3.0f})))) << "the ground in front of the grid";
    Rgb button = Split(frame.At(205, 870)); // beside its label
    EXPECT_GT(button.r, 240) << "the Reset button drawn over the ground";

    int sky = 0, grass = 0, bone = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            Rgb p = Split(frame.At(x, y));
            sky += Sky(p);
            grass += Grass(p);
            bone += Bone(p);
        }
    // A double, so that the shares below are not cut to 0 by integer division. For 540x960 the
    // total is 518400, and 0.25 give or take 0.08 allows 88128 to 171072 sky pixels.
    const double total = frame.width * frame.height;
    EXPECT_NEAR(sky / total, 0.25, 0.08);
    EXPECT_NEAR(grass / total, 0.22, 0.10);
    EXPECT_GT(bone / total, 0.01);
}

TEST_F(SceneDemoPixelTest, AClickOnADrawnBlockBreaksItAndTheViewChangesThere)
{
    GameObject* topBlock = grid->GetChild(2 * 3 * 18 + 2 * 18 + 9);
    auto pixel = PixelOf(topBlock->transform().position() + Vector3{0, 0.25f, 0});
    auto frame = window->CaptureFrame();
    // Turns the capture row back into a height from the bottom and aims at the pixel's middle: row
    // 300 gives 960 - 300 - 0.5 = 659.5, which PixelOf would map to row 300 again.
    PushClick({static_cast<float>(pixel.first) + 0.5f, 960.0f - static_cast<float>(pixel.second) - 0.5f});
    Step();
    EXPECT_FALSE(topBlock->activeSelf());
    // Read from the frame captured before the click, so it still holds the colour of the unbroken
    // block.
    const uint32_t before = frame.At(pixel.first, pixel.second);
    EXPECT_NE(window->CaptureFrame().At(pixel.first, pixel.second), before) << "what was behind it shows";
}

} // namespace
