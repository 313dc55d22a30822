/*
 * Checks what the canvas drawing pass emits by recording its commands instead of painting pixels.
 * A test builds a small tree, calls Draw() to run CanvasDrawer over the canvases, then compares
 * the colour, kind, rectangle, clip or text of the recorded commands. Boxes are placed with y up
 * from their parent's lower-left corner, while recorded rectangles have y down from the top of the
 * screen. On the 1920-high screen an expected y is therefore 1920 - (bottom + height).
 */
#include "UiTestSupport.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/drawing/CanvasDrawer.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/RecordingRenderer.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"

#include <string>
#include <vector>

using engine::Color;
using engine::Rect;
using namespace engine::ui;
using Kind = RecordingRenderer::Kind;
using ui_test::ExpectRect;

namespace
{
class UiDraw : public ui_test::UiTest
{
protected:
    // Uses a new renderer on each call, so a second Draw() in a test sees only the commands of
    // that pass. The list is returned by value because the renderer dies with the call.
    std::vector<RecordingRenderer::Command> Draw()
    {
        RecordingRenderer renderer;
        CanvasDrawer::DrawAll(renderer);
        return renderer.Commands();
    }
    Image* Box(engine::GameObject& parent, const std::string& name, Rect r, Color color = Color::White())
    {
        auto* image = UiBuilder::CreateImage(parent, name, {r.width, r.height}, color);
        Place(image->rectTransform(), r.x, r.y, r.width, r.height);
        return image;
    }
};

TEST_F(UiDraw, CanvasesDrawInSortOrderAndTreesInHierarchyOrder)
{
    // Made before the boxes under the root canvas, yet its blue box is expected last: sort order
    // decides, not creation order.
    auto* top = UiBuilder::CreateCanvas("Top", 3);
    Box(top->gameObject(), "T", {0, 0, 10, 10}, {0, 0, 1, 1});
    auto* a = Box(Root(), "A", {0, 0, 100, 100}, {1, 0, 0, 1});
    Box(a->gameObject(), "A1", {0, 0, 10, 10}, {0, 1, 0, 1});
    Box(Root(), "B", {0, 0, 10, 10}, {1, 1, 0, 1});
    auto hidden = Box(Root(), "Hidden", {0, 0, 10, 10});
    hidden->gameObject().SetActive(false);
    auto commands = Draw();
    std::vector<Color> colours;
    for (auto& c : commands)
        colours.push_back(c.color);
    // Red A, its child A1 in green, A's sibling B in yellow, then blue from the higher canvas. The
    // inactive box adds no fifth entry.
    EXPECT_EQ(colours, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}}));
    // Raster coordinates: y down from the top of the 1920-pixel screen.
    ExpectRect(commands[0].rect, {0, 1820, 100, 100});
}

TEST_F(UiDraw, GroupAlphaAndCrossFadeMultiplyIntoTheColour)
{
    auto* panel = Box(Root(), "Panel", {0, 0, 100, 100}, {1, 1, 1, 0.8f});
    auto* icon = Box(panel->gameObject(), "Icon", {0, 0, 10, 10}, {1, 1, 1, 1});
    // The group covers the panel's own image as well as the icon below it, while SetCanvasAlpha
    // touches the icon alone. Panel: 0.8 * 0.5 = 0.4; icon: 1 * 0.5 * 0.5 = 0.25.
    panel->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    icon->SetCanvasAlpha(0.5f);
    auto commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(commands[1].color.a, 0.25f);

    // Fully transparent graphics are not drawn at all.
    panel->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(Draw().empty());
}

struct FillCase
{
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    Kind kind;
    Rect bounds; // raster
};

TEST_F(UiDraw, FilledImagesShowTheirFilledPart)
{
    // A 400x200 image with its lower-left corner at (100, 100): raster y 1620..1820.
    using M = Image::FillMethod;
    // The right quarter starts at x 100 + 400 - 100 = 400. The top half starts at raster 1620, the
    // image's top edge, and the bottom half 100 lower at 1720. For radial fills the bounds enclose
    // the triangles.
    const FillCase cases[] = {
        {"left quarter", M::Horizontal, 0, 0.25f, Kind::Rect, {100, 1620, 100, 200}},
        {"right quarter", M::Horizontal, 1, 0.25f, Kind::Rect, {400, 1620, 100, 200}},
        {"bottom half", M::Vertical, 0, 0.5f, Kind::Rect, {100, 1720, 400, 100}},
        {"top half", M::Vertical, 1, 0.5f, Kind::Rect, {100, 1620, 400, 100}},
        {"full", M::Horizontal, 0, 1, Kind::Rect, {100, 1620, 400, 200}},
        // From the bottom, clockwise, half way: the left half.
        {"radial half", M::Radial360, 0, 0.5f, Kind::Triangles, {100, 1620, 200, 200}},
        {"radial whole", M::Radial360, 0, 1, Kind::Triangles, {100, 1620, 400, 200}},
        // From the top, clockwise, a quarter: the upper-right quarter.
        {"radial quarter from the top", M::Radial360, 2, 0.25f, Kind::Triangles, {300, 1620, 200, 100}},
        // A radial 90 from the lower-left corner, clockwise, full: the whole image.
        {"radial 90 full", M::Radial90, 0, 1, Kind::Triangles, {100, 1620, 400, 200}},
    };
    auto* image = Box(Root(), "Bar", {100, 100, 400, 200});
    image->SetType(Image::Type::Filled);
    // One image serves all rows, so each row sets method, origin and amount; a value left out
    // would carry over from the row before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        auto commands = Draw();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, c.kind);
        ExpectRect(commands[0].rect, c.bounds, 0.05f);
    }
    image->SetFillAmount(0);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(UiDraw, SpritesTintedAndCroppedWithTheFill)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Bar";
    sprite->color = Color{0.5f, 1, 1, 1};
    auto* image = Box(Root(), "Bar", {0, 0, 100, 100}, {1, 0.5f, 1, 1});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    auto commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::Sprite);
    EXPECT_EQ(commands[0].sprite, "Bar");
    // Image and sprite colours multiply per channel: 1 * 0.5 for red, 0.5 * 1 for green.
    EXPECT_EQ(commands[0].color, (Color{0.5f, 0.5f, 1, 1}));
    // u stops at 0.5 with the fill, so the picture is cut off rather than squeezed into the
    // smaller rectangle.
    ExpectRect(commands[0].uv, {0, 0, 0.5f, 1});
}

TEST_F(UiDraw, MasksClipAndTextCarriesItsRuns)
{
    auto* view = Box(Root(), "View", {0, 0, 200, 200});
    view->gameObject().AddComponent<RectMask2D>();
    auto* label = UiBuilder::CreateText(view->gameObject(), "Label", "<color=#00FF00>12</color> left", 30);
    label->SetColor({1, 1, 1, 1});
    auto commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_TRUE(commands[1].clip.has_value());
    ExpectRect(*commands[1].clip, {0, 1720, 200, 200});
    EXPECT_EQ(commands[1].kind, Kind::Text);
    EXPECT_EQ(commands[1].text, "12 left");
    // The tag's green wins over the label's own white, and the tag itself is gone from the text.
    EXPECT_EQ(commands[1].color, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(commands[1].fontSize, 30);

    // At half the screen size, text is drawn at half the size in pixels.
    Screen::SetSize(540, 960);
    // The canvas scale drops to 540 / 1080 = 0.5, so 30 * 0.5 = 15.
    commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[1].fontSize, 15);
}

} // namespace
