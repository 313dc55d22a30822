/*
 * Draws small scenes in an OpenGL window, reads the frames back and compares single pixels with
 * what the geometry and lighting predict. The fixture sets up one camera, one light and one red
 * box; a test then changes a mask, a material, the light or the set of objects and captures again,
 * since a captured frame does not follow later changes. Screen points and rays count y upward from
 * the lower edge, while captured rows count down from the top, so code that goes from one to the
 * other subtracts from 960.
 */
#include "GlTestSupport.h"
#include "engine/core/LayerMask.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "engine/window/GlSceneRenderer.h"

#include <cmath>

using namespace engine;
using gltest::Rgb;
using gltest::Split;

namespace
{

// The limit of 120 needs sunlight on the face: ambient alone gives 0.2 * 255 = 51 and fails, while
// the sun at 60 degrees gives about 178 and passes.
bool IsRed(Rgb p)
{
    return p.r > 120 && p.g < 50 && p.b < 50;
}
// Compares exactly, because the fixture's clear colour is made of whole 255ths and no light
// touches it.
bool IsBackground(Rgb p)
{
    return p.r == 20 && p.g == 40 && p.b == 80;
}

// A camera 5 units in front of a red unit box at the origin, looking at it; a light shining along the view.
class LitBoxTest : public gltest::GlWindowTest
{
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().localPosition = {0, 0, -5};
        // The field of view stays at its default. The face size expected below uses tan 30, which
        // is half of a 60 degree vertical view.
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {20 / 255.0f, 40 / 255.0f, 80 / 255.0f, 1};
        // The tests that click on boxes through the window need this raycaster for pointer events
        // to reach an EventTrigger on a 3D object.
        eye->AddComponent<PhysicsRaycaster>();
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        box = CreatePrimitive(PrimitiveType::Cube, "Box", nullptr, Material::Create("Red", {1, 0, 0, 1}));
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    }

    // The box's front face on screen (pixels, origin lower-left): its corners projected.
    Rect FrontFace() const
    {
        // Both corners lie on the plane z = -0.5, the side nearest the camera and 4.5 units from
        // it. Mixing in a corner at z = 0.5 would give a smaller, farther outline.
        Vector3 lo = camera->WorldToScreenPoint({-0.5f, -0.5f, -0.5f});
        Vector3 hi = camera->WorldToScreenPoint({0.5f, 0.5f, -0.5f});
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }

    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* box = nullptr;
};

TEST_F(LitBoxTest, ALitBoxCoversTheExpectedPixelsAndNothingElse)
{
    const Rect face = FrontFace();
    // Half the face is 0.5 / (4.5 * 0.577) = 0.192 of the half height, 480 pixels, so about 92.4
    // pixels; the whole face is about 184.8.
    EXPECT_NEAR(face.width, 185, 2) << "0.5 / (4.5 tan 30) of 480 pixels each way";
    auto frame = window->CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    int inside = 0, insideRed = 0, outsideWrong = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            // Takes the centre of the pixel and flips the row: row 0 becomes 959.5 and row 959
            // becomes 0.5, which matches the space of FrontFace.
            const Vector2 ui{static_cast<float>(x) + 0.5f, 960.0f - static_cast<float>(y) - 0.5f};
            const Rgb p = Split(frame.At(x, y));
            // Pixels within 1.5 of an edge count neither as inside nor as outside, so rounding
            // along the outline can't decide the result.
            const bool wellInside = ui.x > face.x + 1.5f && ui.x < face.x + face.width - 1.5f && ui.y > face.y + 1.5f &&
                                    ui.y < face.y + face.height - 1.5f;
            const bool wellOutside = ui.x < face.x - 1.5f || ui.x > face.x + face.width + 1.5f ||
                                     ui.y < face.y - 1.5f || ui.y > face.y + face.height + 1.5f;
            if (wellInside)
            {
                ++inside;
                insideRed += IsRed(p);
            }
            else if (wellOutside)
                outsideWrong += !IsBackground(p);
        }
    EXPECT_EQ(insideRed, inside);
    EXPECT_EQ(outsideWrong, 0);
    // Full light straight on the face: red, ambient and sun together, capped at 255.
    EXPECT_EQ(Split(frame.At(270, 480)).r, 255);
    // The light at 60 degrees to the face: 0.2 ambient + cos 60.
    sun->gameObject().transform().localRotation = Quaternion::AngleAxis(60, Vector3::Up());
    frame = window->CaptureFrame();
    // 0.2 + 0.5 = 0.7 of 255 is 178.5. Unlike the capped value above, this one shows that the
    // angle of the light really counts.
    EXPECT_NEAR(Split(frame.At(270, 480)).r, 255 * 0.7, 3);
    EXPECT_EQ(Split(frame.At(270, 480)).g, 0);
}

TEST_F(LitBoxTest, CullingMasksInvisibleMaterialsAndDisabledCamerasHideIt)
{
    ASSERT_TRUE(LayerMask::SetLayerName(12, "PixelTestHidden"));
    box->SetLayer(12);
    // -1 has all bits set, so this mask keeps each layer except 12.
    camera->cullingMask = WithLayer(-1, 12, false);
    EXPECT_TRUE(IsBackground(Split(window->CaptureFrame().At(270, 480))));
    // Seeing the box again proves that the mask hid it, and leaves the next check to depend on the
    // material alone.
    camera->cullingMask = -1;
    EXPECT_TRUE(IsRed(Split(window->CaptureFrame().At(270, 480))));
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Invisible());
    EXPECT_TRUE(IsBackground(Split(window->CaptureFrame().At(270, 480))));
    camera->SetEnabled(false);
    // No camera: the window's dark backdrop.
    Rgb none = Split(window->CaptureFrame().At(270, 480));
    // Red is 20 in the camera's background as well, so it is the blue value, 28 against 80, that
    // tells the backdrop from a camera's clear colour.
    EXPECT_EQ(none.r, 20);
    EXPECT_EQ(none.b, 28);
    LayerMask::SetLayerName(12, "");
}

TEST_F(LitBoxTest, APickAtAScreenPointReturnsTheBoxDrawnThere)
{
    GameObject* second =
        CreatePrimitive(PrimitiveType::Cube, "Second", nullptr, Material::Create("Green", {0, 1, 0, 1}));
    second->transform().localPosition = {1, 1.5f, 1};
    // The centre of the second box's front face, at z = 1 - 0.5. It lands near (421, 707), clear
    // of the first box, whose face ends near x = 362 and y = 572.
    const Vector3 secondOnScreen = camera->WorldToScreenPoint({1, 1.5f, 0.5f});
    int boxClicks = 0, secondClicks = 0;
    box->AddComponent<ui::EventTrigger>()->AddListener(ui::EventTriggerType::PointerClick,
                                                       [&](ui::PointerEventData&) { ++boxClicks; });
    second->AddComponent<ui::EventTrigger>()->AddListener(ui::EventTriggerType::PointerClick,
                                                          [&](ui::PointerEventData&) { ++secondClicks; });
    auto frame = window->CaptureFrame();
    struct Case
    {
        Vector2 point;
        GameObject* expected;
    } cases[] = {{{270, 480}, box}, {{secondOnScreen.x, secondOnScreen.y}, second}, {{60, 60}, nullptr}};
    for (const auto& c : cases)
    {
        auto hit = Physics::Raycast(camera->ScreenPointToRay(c.point));
        // A miss is turned into nullptr, so the empty corner at (60, 60) goes through the same
        // comparison as the two hits.
        EXPECT_EQ(hit ? hit->gameObject() : nullptr, c.expected) << c.point.x << ", " << c.point.y;
        // What the pick found is what is drawn at that pixel.
        const Rgb p = Split(frame.At(static_cast<int>(c.point.x), 960 - static_cast<int>(c.point.y)));
        if (c.expected == box)
            EXPECT_TRUE(IsRed(p));
        else if (c.expected == second)
            EXPECT_GT(p.g, 120);
        else
            EXPECT_TRUE(IsBackground(p));
    }
    // The same through the window's mouse: a click on each box reaches it.
    PushClick({270, 480});
    // One frame per click lets each be handled before the next is queued.
    Step();
    PushClick({secondOnScreen.x, secondOnScreen.y});
    Step();
    // A click on empty background must leave both counters at 1.
    PushClick({60, 60});
    Step();
    EXPECT_EQ(boxClicks, 1);
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(LitBoxTest, AUiButtonOverTheBlockTakesTheTouchAndIsDrawnOverIt)
{
    int boxClicks = 0, buttonClicks = 0;
    box->AddComponent<ui::EventTrigger>()->AddListener(ui::EventTriggerType::PointerClick,
                                                       [&](ui::PointerEventData&) { ++boxClicks; });
    auto* canvas = ui::UiBuilder::CreateCanvas("Canvas");
    auto* button = ui::UiBuilder::CreateButton(canvas->gameObject(), "Over", "", [&] { ++buttonClicks; }, {80, 80});
    auto* rect = button->GetComponent<ui::RectTransform>();
    // With anchors and pivot all at the lower left, anchoredPosition is the distance from the
    // canvas corner to the button's own corner.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    // The canvas keeps its 1080x1920 design: 2 design units a pixel. The button covers pixels 250..290.
    rect->anchoredPosition = {500, 920};
    // 80 units are 40 pixels, so the button spans 250 to 290 across and 460 to 500 up, with (270,
    // 480) at its centre.
    rect->sizeDelta = {80, 80};
    Step();
    const Rgb middle = Split(window->CaptureFrame().At(270, 480));
    EXPECT_FALSE(IsRed(middle)) << "the button is drawn over the box";
    // Row 400 from the top is 560 up, above the button yet within the box, which reaches from
    // about 388 to 572. The later click at 400 up is also on the box, but below the button.
    EXPECT_TRUE(IsRed(Split(window->CaptureFrame().At(270, 400)))) << "the box shows around it";
    PushClick({270, 480});
    Step();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(boxClicks, 0);
    PushClick({270, 400});
    Step();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(boxClicks, 1);
}

TEST_F(LitBoxTest, ManyBoxesOfOneMeshGoInOneInstancedDraw)
{
    for (int i = 0; i < 200; ++i)
    {
        // Each small box gets a Material of its own, so the single draw expected below shows that
        // separate materials of one mesh still share a draw.
        GameObject* b = CreatePrimitive(PrimitiveType::Cube, "B", nullptr, Material::Create("Red", {1, 0, 0, 1}));
        b->transform().localPosition = {static_cast<float>(i % 20) * 0.1f - 1, static_cast<float>(i / 20) * 0.1f - 0.5f,
                                        3};
        b->transform().localScale = {0.05f, 0.05f, 0.05f};
    }
    GameObject* behind = CreatePrimitive(PrimitiveType::Cube, "Behind");
    behind->transform().localPosition = {0, 0, -20}; // behind the camera: culled
    window->RenderFrame();
    const auto& stats = window->SceneRenderer()->LastStats();
    // 200 small boxes, the fixture's box and the one behind make 202, less the culled one. Small
    // boxes hidden behind the big one still count, as they lie within the view.
    EXPECT_EQ(stats.instances, 202 - 1);
    EXPECT_EQ(stats.culled, 1);
    EXPECT_EQ(stats.drawCalls, 1) << "one mesh, no texture: one draw, each box's colour riding with it";
}

TEST_F(LitBoxTest, CamerasDrawInDepthOrderIntoTheirRectangles)
{
    GameObject* overlayEye = GameObject::Create("Overlay");
    overlayEye->transform().localPosition = {0, 0, -5};
    auto* overlay = overlayEye->AddComponent<Camera>();
    // The higher depth makes this camera draw after the main one, which is why its clear colour
    // wins in the right half.
    overlay->depth = 1;
    overlay->rect = {0.5f, 0, 0.5f, 1}; // the right half
    overlay->backgroundColor = {0, 1, 0, 1};
    auto frame = window->CaptureFrame();
    EXPECT_TRUE(IsBackground(Split(frame.At(50, 480)))) << "the main camera on the left";
    // The overlay sees the box too, centred near x = 405 and ending near x = 497; (500, 100) is
    // well below it and shows the clear colour alone.
    Rgb right = Split(frame.At(500, 100));
    EXPECT_EQ(right.g, 255) << "the overlay's clear colour on the right";
    overlay->clearFlags = Camera::ClearFlags::Depth;
    frame = window->CaptureFrame();
    EXPECT_TRUE(IsBackground(Split(frame.At(500, 100)))) << "clearing depth only keeps the picture below";
}

} // namespace
