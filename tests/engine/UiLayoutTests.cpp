/*
 * Checks where rectangles end up on screen: from anchors and pivots, canvas scaling, layout
 * groups, grids and size fitters, and how soon a change shows. Most tests are tables of cases that
 * build a small tree, lay it out and compare screen rectangles. Group tests convert these to
 * offsets from the group's upper-left corner, because layout runs from the top down. The later
 * tests cover timing: layout runs by itself in a frame, is brought up to date by a hit-test after
 * a change, and is not repeated when nothing changed.
 */
#include "UiTestSupport.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/core/ContentSizeFitter.h"
#include "engine/ui/core/LayoutElement.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/drawing/CanvasDrawer.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/RecordingRenderer.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

#include <functional>
#include <string>
#include <vector>

using engine::Rect;
using engine::Vector2;
using namespace engine::ui;
using ui_test::ExpectRect;

namespace
{
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class UiLayout : public ui_test::UiTest
{
};

struct PlacementCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST_F(UiLayout, RectanglesArePlacedFromAnchorsPivotAndOffsets)
{
    // The parent is the 1080x1920 root. Centred: x = (1080 - 200) / 2 = 440, y = (1920 - 100) / 2
    // = 910. Top-left corner: the pivot is the rectangle's upper-left corner, at (10, 1920 - 20 =
    // 1900), so its bottom is 1850. With stretched anchors sizeDelta is added to the anchored
    // span: 1080 - 40 = 1040 wide, and the centred pivot splits the 40 into margins of 20.
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {540, 860, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1850, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 50}, {975, 5, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* rect = UiBuilder::CreateRect(Root(), c.name, c.sizeDelta, c.anchoredPosition);
        // These are plain fields, so GetScreenRect() has to work from what they hold at the time
        // of the call.
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        ExpectRect(rect->GetScreenRect(), c.expected);
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentsScaleAndRotation)
{
    auto* parent = Place(UiBuilder::CreateRect(Root(), "Parent", {}, {}), 100, 100, 200, 200);
    // Moving the pivot would shift the rectangle, so the position is given again for the new
    // pivot.
    parent->pivot = {0.5f, 0.5f};
    parent->anchoredPosition = {200, 200}; // pivot at (200, 200): rectangle 100..300
    auto* child = Place(UiBuilder::CreateRect(parent->gameObject(), "Child", {}, {}), 0, 0, 50, 20);
    // The child sits at the parent's lower-left corner.
    ExpectRect(child->GetScreenRect(), {100, 100, 50, 20});

    // Scaling works about the pivot: 200 - 2 * 100 = 0 and 200 + 2 * 100 = 400. The child keeps to
    // the parent's corner and doubles to 100x40.
    parent->SetLocalScale({2, 2, 1});
    ExpectRect(parent->GetScreenRect(), {0, 0, 400, 400});
    ExpectRect(child->GetScreenRect(), {0, 0, 100, 40});

    parent->SetLocalScale({1, 1, 1});
    // Counter-clockwise, an offset (x, y) from the pivot becomes (-y, x). The child spans offsets
    // x -100..-50 and y -100..-80, which turn into x 80..100 and y -100..-50, so on screen it
    // covers x 280..300 and y 100..150.
    parent->SetLocalRotation(90);
    // A quarter turn about the parent's pivot swaps the child's width and height.
    ExpectRect(child->GetScreenRect(), {280, 100, 20, 50}, 0.05f);
    EXPECT_NEAR(parent->localRotation(), 90, 0.01f);
}

TEST_F(UiLayout, PositionIsThePivotOnScreenAndCanBeSet)
{
    auto* panel = UiBuilder::CreateRect(Root(), "Panel", {400, 400}, {});
    auto* rect = UiBuilder::CreateRect(panel->gameObject(), "Zone", {100, 100}, {});
    EXPECT_EQ(rect->position(), (Vector2{540, 960}));
    rect->SetPosition({300, 400});
    EXPECT_EQ(rect->position(), (Vector2{300, 400}));
    // Setting the screen position is stored as an offset from the anchor at the panel's centre:
    // 300 - 540 = -240 and 400 - 960 = -560.
    EXPECT_EQ(rect->anchoredPosition, (Vector2{-240, -560}));
}

struct ScaleCase
{
    int width, height;
    CanvasScaler::ScaleMode mode;
    float match;
    float expected;
};

TEST_F(UiLayout, CanvasScaleFollowsTheScreen)
{
    // Match 0 follows the width ratio and 1 the height ratio, both against 1080x1920. A 1080x1080
    // screen therefore gives 1080 / 1080 = 1 or 1080 / 1920 = 0.5625. Constant pixel size ignores
    // both the screen and match.
    const ScaleCase cases[] = {
        {1080, 1920, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1},
        {540, 960, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 0.5f},
        {540, 960, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 0.5f},
        {1080, 1080, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1},
        {1080, 1080, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 0.5625f},
        // Half way in log space: sqrt(1 * 0.5625).
        {1080, 1080, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 0.75f},
        {1080, 1080, CanvasScaler::ScaleMode::ConstantPixelSize, 0.5f, 1},
    };
    auto* scaler = canvas_->scaler();
    ASSERT_NE(scaler, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        Screen::SetSize(c.width, c.height);
        scaler->uiScaleMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas_->scaleFactor(), c.expected, 1e-4f);
        // The canvas size is in design units and must fill the screen once scaled. At 0.5625 it is
        // 1920 units wide: 1920 * 0.5625 = 1080.
        EXPECT_NEAR(canvas_->size().x * canvas_->scaleFactor(), static_cast<float>(c.width), 0.01f);
    }
    // A centred design-unit rectangle scales with the canvas.
    Screen::SetSize(540, 960);
    // The last row left constant pixel size and match 0.5 behind, so both are set again.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->matchWidthOrHeight = 0;
    auto* rect = UiBuilder::CreateRect(Root(), "Box", {200, 100}, {});
    // At scale 0.5 the box is 100x50, centred on 540x960: x = (540 - 100) / 2 = 220, y = (960 -
    // 50) / 2 = 455.
    ExpectRect(rect->GetScreenRect(), {220, 455, 100, 50});
}

// A group rectangle 400x1000 whose upper-left corner is at (100, 1500) on screen.
class UiGroups : public ui_test::UiTest
{
protected:
    // Subtracting the height keeps the top edge at 1500 for any size. FromTopLeft() relies on that
    // corner, so the 100 and 1500 in both must change together.
    template <class Group> Group* MakeGroup(Vector2 size = {400, 1000})
    {
        auto* rect = Place(UiBuilder::CreateRect(Root(), "Group", {}, {}), 100, 1500 - size.y, size.x, size.y);
        return rect->gameObject().AddComponent<Group>();
    }
    // The size goes in as the child's own size. A group that does not control an axis keeps it; a
    // group that does may overwrite it.
    RectTransform* Child(LayoutGroup& group, Vector2 size)
    {
        return UiBuilder::CreateRect(group.gameObject(), "Item" + std::to_string(++count_), size, {});
    }
    // The child's rectangle relative to the group's upper-left corner, y down, as a designer reads it.
    Rect FromTopLeft(RectTransform* rect)
    {
        // r.y + r.height is the top edge. A child with its bottom at 1420 and height 50 has its
        // top at 1470, which is 1500 - 1470 = 30 below the group's top.
        Rect r = rect->GetScreenRect();
        return {r.x - 100, 1500 - (r.y + r.height), r.width, r.height};
    }
    int count_ = 0;
};

struct StackCase
{
    const char* name;
    TextAnchor alignment;
    bool controlWidth, expandWidth, controlHeight, expandHeight;
    std::vector<Rect> expected; // from the group's upper-left corner, y down
};

// Inside the padding the group is 370 wide and 930 high. The children with their spacing need 50 +
// 5 + 60 = 115, leaving a surplus of 815. Lower alignment starts at 30 + 815 = 845 and middle at
// 30 + 407.5 = 437.5. Right alignment puts the first child at 400 - 20 - 100 = 280, centre at 10 +
// (370 - 100) / 2 = 145. With height control and expand, each child grows by 407.5, to 457.5 and
// 467.5.
TEST_F(UiGroups, VerticalGroupStacksChildrenFromTheTop)
{
    // Padding left 10, right 20, top 30, bottom 40; spacing 5; children 100x50 and 200x60.
    const StackCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, false, false, {{10, 30, 100, 50}, {10, 85, 200, 60}}},
        {"upper centre", TextAnchor::UpperCenter, false, false, false, false,
         {{145, 30, 100, 50}, {95, 85, 200, 60}}},
        {"lower right", TextAnchor::LowerRight, false, false, false, false,
         {{280, 845, 100, 50}, {180, 900, 200, 60}}},
        {"middle centre", TextAnchor::MiddleCenter, false, false, false, false,
         {{145, 437.5f, 100, 50}, {95, 492.5f, 200, 60}}},
        {"control width expand", TextAnchor::UpperLeft, true, true, false, false,
         {{10, 30, 370, 50}, {10, 85, 370, 60}}},
        // Without control, expand spreads the children over the height: each slot gets half the surplus.
        {"expand height only", TextAnchor::UpperLeft, false, false, false, true,
         {{10, 30, 100, 50}, {10, 85 + 407.5f, 200, 60}}},
        {"control and expand height", TextAnchor::UpperLeft, false, false, true, true,
         {{10, 30, 100, 457.5f}, {10, 492.5f, 200, 467.5f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* group = MakeGroup<VerticalLayoutGroup>();
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childForceExpandWidth = c.expandWidth;
        group->childControlHeight = c.controlHeight;
        group->childForceExpandHeight = c.expandHeight;
        auto* first = Child(*group, {100, 50});
        auto* second = Child(*group, {200, 60});
        // Lays the group out at once, so the rectangles can be read without running a frame.
        group->ForceRebuild();
        ExpectRect(FromTopLeft(first), c.expected[0]);
        ExpectRect(FromTopLeft(second), c.expected[1]);
        // Destroyed objects go at the end of the frame, so Step() is needed for the next case to
        // start without this group.
        engine::GameObject::Destroy(&group->gameObject());
        Step();
    }
}

TEST_F(UiGroups, HorizontalGroupSkipsInactiveAndIgnoredChildren)
{
    auto* group = MakeGroup<HorizontalLayoutGroup>({1000, 200});
    group->padding = {10, 0, 10, 0};
    group->spacing = 20;
    auto* a = Child(*group, {100, 50});
    auto* hidden = Child(*group, {300, 50});
    auto* ignored = Child(*group, {300, 50});
    auto* b = Child(*group, {150, 80});
    hidden->gameObject().SetActive(false);
    // Inactive and ignored children take up neither width nor spacing: b starts at 10 + 100 + 20 =
    // 130, as if it came right after a.
    ignored->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    group->reverseArrangement = false;
    group->ForceRebuild();
    ExpectRect(FromTopLeft(a), {10, 10, 100, 50});
    ExpectRect(FromTopLeft(b), {130, 10, 150, 80});

    // The order is reversed but still starts from the left padding: b at 10, then a at 10 + 150 +
    // 20 = 180.
    group->reverseArrangement = true;
    group->ForceRebuild();
    ExpectRect(FromTopLeft(b), {10, 10, 150, 80});
    ExpectRect(FromTopLeft(a), {180, 10, 100, 50});
}

TEST_F(UiGroups, LayoutElementSetsPreferredSizeWhenTheGroupControlsIt)
{
    auto* group = MakeGroup<HorizontalLayoutGroup>({1000, 200});
    group->childControlWidth = true;
    group->childControlHeight = true;
    auto* a = Child(*group, {100, 50});
    auto* b = Child(*group, {100, 50});
    auto* element = b->gameObject().AddComponent<LayoutElement>();
    // Preferred widths take 100 + 250 of the 1000. The 650 left over goes to b, making it 900
    // wide, because a has no flexible width.
    element->preferredWidth = 250;
    element->flexibleWidth = 1;
    group->ForceRebuild();
    // b takes its preferred 250 plus all the surplus (it alone is flexible); each keeps its preferred height.
    ExpectRect(FromTopLeft(a), {0, 0, 100, 50});
    ExpectRect(FromTopLeft(b), {100, 0, 900, 50});
}

struct GridCase
{
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    std::vector<Vector2> cells; // upper-left corners from the group's upper-left, y down
};

TEST_F(UiGroups, GridPlacesCellsByCornerAxisAndConstraint)
{
    // Five 100x100 cells, spacing 10, in a 350 wide group: a flexible grid fits 3 columns.
    using G = GridLayoutGroup;
    // Flexible: three columns need 320 of the 350, four would need 430. Two rows: five cells over
    // two rows also make three columns. From the upper right, filling begins in the right column,
    // but the block as a whole stays at the left. Down the columns, two columns of five cells make
    // three rows, so the fourth cell starts the second column. Centred: the block is 210 wide, so
    // it starts at (350 - 210) / 2 = 70.
    const GridCase cases[] = {
        {"two columns", G::Constraint::FixedColumnCount, G::Corner::UpperLeft, G::Axis::Horizontal,
         TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
        {"two rows", G::Constraint::FixedRowCount, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {"flexible", G::Constraint::Flexible, G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {"from the upper right", G::Constraint::FixedColumnCount, G::Corner::UpperRight, G::Axis::Horizontal,
         TextAnchor::UpperLeft, {{110, 0}, {0, 0}, {110, 110}, {0, 110}, {110, 220}}},
        {"down the columns", G::Constraint::FixedColumnCount, G::Corner::UpperLeft, G::Axis::Vertical,
         TextAnchor::UpperLeft, {{0, 0}, {0, 110}, {0, 220}, {110, 0}, {110, 110}}},
        {"centred", G::Constraint::FixedColumnCount, G::Corner::UpperLeft, G::Axis::Horizontal,
         TextAnchor::UpperCenter, {{70, 0}, {180, 0}, {70, 110}, {180, 110}, {70, 220}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* grid = MakeGroup<GridLayoutGroup>({350, 800});
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        grid->constraint = c.constraint;
        // Set for every case, but it has no effect on the flexible one, which gets three columns.
        grid->constraintCount = 2;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        std::vector<RectTransform*> children;
        // The children are made 30x30 on purpose: the expected 100x100 shows that the grid gives
        // them its cell size.
        for (int i = 0; i < 5; ++i)
            children.push_back(Child(*grid, {30, 30}));
        grid->ForceRebuild();
        for (size_t i = 0; i < children.size(); ++i)
        {
            SCOPED_TRACE(i);
            ExpectRect(FromTopLeft(children[i]), {c.cells[i].x, c.cells[i].y, 100, 100});
        }
        engine::GameObject::Destroy(&grid->gameObject());
        Step();
    }
}

TEST_F(UiGroups, SizeFitterGrowsContentToWhatItsGroupNeeds)
{
    auto* content = Place(UiBuilder::CreateRect(Root(), "Content", {}, {}), 0, 1000, 500, 10);
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // at 1500.
    content->pivot = {0, 1};
    content->anchoredPosition = {0, 1500};
    auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 4;
    auto* fitter = content->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        Child(*group, {100, 100});
    // One call has to cover both steps on this object: the group works out the height it needs,
    // and the fitter writes it to sizeDelta.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 10 + 3 * 100 + 2 * 4 + 10);
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 500); // horizontal fit left alone
    auto* grid = UiBuilder::CreateRect(Root(), "Grid", {330, 10}, {})->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i)
        Child(*grid, {1, 1});
    grid->ForceRebuild();
    // Three columns fit in 330; seven cells need three rows.
    EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->sizeDelta.y, 3 * 50 + 2 * 10);
}

TEST_F(UiGroups, LayoutHappensEveryFrameWithoutBeingAsked)
{
    auto* group = MakeGroup<VerticalLayoutGroup>();
    auto* a = Child(*group, {100, 100});
    auto* b = Child(*group, {100, 100});
    Step();
    ExpectRect(FromTopLeft(b), {0, 100, 100, 100});
    // The gap closes in the next frame: b moves from 100 up to 0 with no rebuild call.
    a->gameObject().SetActive(false);
    Step();
    ExpectRect(FromTopLeft(b), {0, 0, 100, 100});
}

// A group that counts how often it is laid out.
class CountingGroup : public VerticalLayoutGroup
{
public:
    // Counts the call, then leaves the real work to the base class, so the group lays out as
    // usual.
    void SetLayout(const Rect& ownRect) override
    {
        ++layouts;
        VerticalLayoutGroup::SetLayout(ownRect);
    }
    int layouts = 0;
};

TEST_F(UiGroups, LayoutRunsOncePerChangeAndDrawingAndHitTestsReuseIt)
{
    auto* group = MakeGroup<CountingGroup>();
    auto* a = Child(*group, {100, 100});
    a->gameObject().AddComponent<Image>();
    auto* b = Child(*group, {100, 100});
    b->gameObject().AddComponent<Image>();
    Step();
    int settled = group->layouts;
    // Without this, the later comparisons would also pass if layout had never run.
    ASSERT_GT(settled, 0);

    RecordingRenderer renderer;
    for (int i = 0; i < 3; ++i)
    {
        Step();
        // The group's top is at 1500, so a covers y 1400..1500 and b covers 1300..1400; 1350 falls
        // in b.
        EXPECT_EQ(GraphicRaycaster::Raycast({150, 1350}).gameObject, &b->gameObject());
        CanvasDrawer::DrawAll(renderer);
    }
    EXPECT_EQ(group->layouts, settled) << "nothing changed: frames, hit-tests and drawing lay nothing out";

    // Writing an equal value must not count as a change, neither on a rectangle nor on a group.
    a->sizeDelta = {100, 100}; // the value it has: no change
    group->spacing = 0.0f;
    EXPECT_EQ(GraphicRaycaster::Raycast({150, 1350}).gameObject, &b->gameObject());
    EXPECT_EQ(group->layouts, settled);

    a->sizeDelta.y = 50; // b moves up by 50
    // a now covers 1450..1500 and b 1350..1450. The point at 1420 used to lie in a, so hitting b
    // proves the layout was redone before the hit-test answered.
    EXPECT_EQ(GraphicRaycaster::Raycast({150, 1420}).gameObject, &b->gameObject()) << "seen by the next hit-test";
    // Taken after the hit-test, which has already done the layout; the frame and the drawing below
    // must add nothing to it.
    int changed = group->layouts;
    EXPECT_GT(changed, settled);
    Step();
    CanvasDrawer::DrawAll(renderer);
    EXPECT_EQ(group->layouts, changed) << "once per change";
}

struct ChangeCase
{
    const char* name;
    std::function<void(Image& box, RectTransform& holder)> prepare; // before the first look, may be null
    std::function<void(Image& box, RectTransform& holder)> change;
};

// Each change is seen by the very next hit-test and drawing, with no frame in between. The box starts at
// (0, 0)-(100, 100) inside a full-screen holder; the probe point (150, 50) is right of it, and each change brings
// the box over it.
TEST_F(UiLayout, EveryKindOfChangeIsSeenByTheNextHitTestAndDrawing)
{
    const ChangeCase cases[] = {
        {"a rectangle field", nullptr, [](Image& box, RectTransform&) { box.rectTransform()->sizeDelta.x = 200; }},
        {"a rectangle field as a whole", nullptr,
         [](Image& box, RectTransform&) {
             // Moves the box to x 100..200.
             box.rectTransform()->anchoredPosition = {100, 0};
         }},
        {"the transform's scale, written directly", nullptr,
         [](Image& box, RectTransform&) {
             box.gameObject().transform().localScale = {2, 1, 1};
         }},
        {"the transform's rotation, written directly",
         [](Image& box, RectTransform&)
         {
             // A bar 20 wide and 200 tall around (110, 50), turned a quarter about its centre.
             auto* rect = box.rectTransform();
             // The bar covers only x 100..120, so the probe at x 150 misses it. After the quarter
             // turn it covers x 10..210 and y 40..60, which takes in (150, 50).
             rect->pivot = {0.5f, 0.5f};
             rect->anchoredPosition = {110, 50};
             rect->sizeDelta = {20, 200};
         },
         [](Image& box, RectTransform&) {
             box.gameObject().transform().localRotation = engine::Quaternion::AngleAxis(90, engine::Vector3::Forward());
         }},
        {"a layout group's padding",
         [](Image&, RectTransform& holder)
         { holder.gameObject().AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::LowerLeft; },
         [](Image&, RectTransform& holder) {
             // The left padding pushes the box to x 100..200. Lower-left alignment, set
             // beforehand, keeps it at the bottom, where the probe is.
             holder.GetComponent<HorizontalLayoutGroup>()->padding = {100, 0, 0, 0};
         }},
        {"a layout element",
         [](Image& box, RectTransform& holder)
         {
             auto* group = holder.gameObject().AddComponent<HorizontalLayoutGroup>();
             group->childAlignment = TextAnchor::LowerLeft;
             // The group must control the width, or the preferred width would not reach the box.
             // The element is added here too, so that the change itself is just one field write.
             group->childControlWidth = true;
             box.gameObject().AddComponent<LayoutElement>();
         },
         [](Image& box, RectTransform&) { box.GetComponent<LayoutElement>()->preferredWidth = 200; }},
        {"the screen size", nullptr, [](Image&, RectTransform&) { Screen::SetSize(2160, 3840); }},
        {"another parent", nullptr,
         [](Image& box, RectTransform& holder)
         {
             auto* other = UiBuilder::CreateRect(holder.gameObject(), "Other", {}, {});
             // The new parent fills the holder but is shifted right by 100. The box keeps its
             // placement relative to its parent, so it lands at x 100..200.
             other->Stretch();
             other->anchoredPosition = {100, 0};
             box.gameObject().SetParent(&other->gameObject());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The screen size case doubles the screen, and with it the canvas scale, so each case
        // starts from the normal size again.
        Screen::SetSize(1080, 1920);
        auto* holder = UiBuilder::CreateRect(Root(), "Holder", {}, {});
        holder->Stretch();
        auto* box = UiBuilder::CreateImage(holder->gameObject(), "Box", {100, 100});
        Place(box->rectTransform(), 0, 0, 100, 100);
        // Calling an empty std::function throws, so cases without preparation are skipped here.
        if (c.prepare)
            c.prepare(*box, *holder);
        // Settles the layout first, so that the next look can only succeed if the change itself is
        // noticed.
        Step();
        ASSERT_FALSE(GraphicRaycaster::Raycast({150, 50})) << "nothing there before the change";
        c.change(*box, *holder);
        EXPECT_EQ(GraphicRaycaster::Raycast({150, 50}).gameObject, &box->gameObject());
        RecordingRenderer renderer;
        CanvasDrawer::DrawAll(renderer);
        // One command is expected because the box is the only graphic: the holder has none, and
        // the holder of the case before is gone.
        ASSERT_EQ(renderer.Commands().size(), 1u);
        const Rect& drawn = renderer.Commands()[0].rect; // raster pixels, origin top-left
        // x runs the same way in raster and screen coordinates, so the probe's 150 can be compared
        // directly.
        EXPECT_GT(drawn.x + drawn.width, 150.0f);
        engine::GameObject::Destroy(&holder->gameObject());
        Step();
    }
    // The screen size is not part of the tree and would outlive this test's objects, so it is put
    // back.
    Screen::SetSize(1080, 1920);
}

// And what takes a box away from under the point (150, 50) is seen as well.
TEST_F(UiLayout, WhatTakesAGraphicAwayIsSeenByTheNextHitTest)
{
    const ChangeCase cases[] = {
        {"deactivated", nullptr, [](Image& box, RectTransform&) { box.gameObject().SetActive(false); }},
        {"disabled", nullptr, [](Image& box, RectTransform&) { box.SetEnabled(false); }},
        {"a group that lets touches through", nullptr,
         [](Image& box, RectTransform&) { box.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"a mask over it", nullptr,
         [](Image&, RectTransform& holder)
         {
             // The holder, and so the mask, now ends at x 120.
             holder.gameObject().AddComponent<RectMask2D>();
             // The holder's anchors are stretched, so sizeDelta is added to 1080: 1080 - 960 = 120
             // wide. Shrinking about the centre would leave it in mid-screen, so moving it by -480
             // puts its left edge back at 0. The box still reaches x 200, but the mask cuts it at
             // 120.
             holder.sizeDelta = {120 - 1080, 0};
             holder.anchoredPosition = {(120 - 1080) / 2.0f, 0};
         }},
        {"destroyed", nullptr, [](Image& box, RectTransform&) { engine::GameObject::Destroy(&box.gameObject()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* holder = UiBuilder::CreateRect(Root(), "Holder", {}, {});
        holder->Stretch();
        auto* box = UiBuilder::CreateImage(holder->gameObject(), "Box", {200, 100});
        Place(box->rectTransform(), 0, 0, 200, 100);
        Step();
        // This box is 200 wide, so it lies under the point until the change; otherwise a miss
        // afterwards would prove nothing.
        ASSERT_TRUE(GraphicRaycaster::Raycast({150, 50}));
        c.change(*box, *holder);
        // Only destruction may wait for the end of the frame; the other changes must show without
        // a Step(). The name is wrapped in std::string to compare characters, not pointers.
        if (std::string(c.name) == "destroyed")
            Step(); // objects go at the end of the frame
        EXPECT_FALSE(GraphicRaycaster::Raycast({150, 50}));
        // Removes the box along with its holder. The box pointer is not used here, since in the
        // last case its object is already gone.
        engine::GameObject::Destroy(&holder->gameObject());
        Step();
    }
}

} // namespace
