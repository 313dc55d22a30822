/*
 * Checks which graphic a touch point reaches. Tests lay out overlapping boxes, probe points
 * through GraphicRaycaster and compare the name of the topmost hit, or the whole ordered list.
 * Points and boxes share screen coordinates with y up from the lower-left corner, on a 1080x1920
 * screen at scale 1. Changes to the tree are probed straight away, with no frame run in between.
 * The last test goes one step further and presses a button through PlayerTouch, which has to reach
 * it past whatever lies on top.
 */
#include "UiTestSupport.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/ICanvasRaycastFilter.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using namespace engine::ui;

namespace
{
class UiHitTest : public ui_test::UiTest
{
protected:
    Image* Box(GameObject& parent, const std::string& name, Rect r)
    {
        auto* image = UiBuilder::CreateImage(parent, name, {r.width, r.height});
        Place(image->rectTransform(), r.x, r.y, r.width, r.height);
        return image;
    }
    std::string HitName(Vector2 point)
    {
        auto hit = GraphicRaycaster::Raycast(point);
        return hit ? hit.gameObject->name() : "nothing";
    }
};

TEST_F(UiHitTest, TopmostGraphicWinsByCanvasOrderThenSiblingOrder)
{
    Box(Root(), "Back", {0, 0, 500, 500});
    auto* front = Box(Root(), "Front", {100, 100, 200, 200});
    Box(front->gameObject(), "FrontChild", {0, 0, 50, 50}); // at 100..150, over its parent
    EXPECT_EQ(HitName({400, 400}), "Back");
    EXPECT_EQ(HitName({200, 200}), "Front");
    EXPECT_EQ(HitName({120, 120}), "FrontChild");
    EXPECT_EQ(HitName({700, 700}), "nothing");

    // Moving Back last puts it over Front.
    Root().Find("Back")->SetAsLastSibling();
    EXPECT_EQ(HitName({200, 200}), "Back");

    // A canvas with a higher order is on top, even when made earlier.
    auto* high = UiBuilder::CreateCanvas("High", 5);
    auto* low = UiBuilder::CreateCanvas("Low", -1);
    Box(high->gameObject(), "HighBox", {150, 150, 20, 20});
    // Covers the whole screen, but at order -1 it is hit only where the canvases above have
    // nothing: (1000, 1800) lies beyond Back, which ends at 500.
    Box(low->gameObject(), "LowBox", {0, 0, 1080, 1920});
    EXPECT_EQ(HitName({160, 160}), "HighBox");
    EXPECT_EQ(HitName({1000, 1800}), "LowBox");
    // Now below even Low, so at (160, 160) Back on the root canvas comes first.
    high->SetSortingOrder(-5);
    EXPECT_EQ(HitName({160, 160}), "Back");

    auto all = GraphicRaycaster::RaycastAll({120, 120});
    std::vector<std::string> names;
    for (auto& hit : all)
        names.push_back(hit.gameObject->name());
    // Topmost first: Back is the last sibling, FrontChild lies over its parent, and LowBox is on
    // the lower canvas. HighBox is absent because it starts at 150.
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "FrontChild", "Front", "LowBox"}));
}

TEST_F(UiHitTest, OnlyActiveEnabledTargetsThatBlockAreHit)
{
    Box(Root(), "Under", {0, 0, 400, 400});
    auto* over = Box(Root(), "Over", {0, 0, 400, 400});
    EXPECT_EQ(HitName({10, 10}), "Over");

    // Over is restored after each of these checks, so that one cause at a time explains why Under
    // is hit.
    over->SetRaycastTarget(false);
    EXPECT_EQ(HitName({10, 10}), "Under");
    over->SetRaycastTarget(true);

    over->SetEnabled(false);
    EXPECT_EQ(HitName({10, 10}), "Under");
    over->SetEnabled(true);

    over->gameObject().SetActive(false);
    EXPECT_EQ(HitName({10, 10}), "Under");
    over->gameObject().SetActive(true);

    // A transparent image still takes touches, as on the device.
    over->SetColor(engine::Color::Clear());
    EXPECT_EQ(HitName({10, 10}), "Over");

    auto* group = over->gameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName({10, 10}), "Under");
    // Not interactable still blocks.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_EQ(HitName({10, 10}), "Over");

    // A group above that lets touches through applies to children too, unless a child group ignores it.
    auto* holder = UiBuilder::CreateRect(Root(), "Holder", {}, {});
    holder->Stretch();
    holder->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // Later in the tree than Over, so it would win at (10, 10) if the holder's group did not let
    // touches through.
    auto* inner = Box(holder->gameObject(), "Inner", {0, 0, 100, 100});
    EXPECT_EQ(HitName({10, 10}), "Over");
    auto* own = inner->gameObject().AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName({10, 10}), "Inner");

    canvas_->SetEnabled(false);
    EXPECT_EQ(HitName({10, 10}), "nothing");
}

TEST_F(UiHitTest, MasksClipTheirChildren)
{
    auto* viewport = Place(UiBuilder::CreateRect(Root(), "Viewport", {}, {}), 100, 100, 200, 200);
    viewport->gameObject().AddComponent<RectMask2D>();
    Box(viewport->gameObject(), "Item", {150, 0, 200, 100}); // from 250 to 450 on screen, half outside
    EXPECT_EQ(HitName({260, 150}), "Item");
    // The point is inside the item's 250..450 but past the viewport's right edge at 300.
    EXPECT_EQ(HitName({320, 150}), "nothing");
}

TEST_F(UiHitTest, RotatedRectanglesAreHitOnTheirOwnShape)
{
    auto* bar = UiBuilder::CreateImage(Root(), "Bar", {400, 40});
    // The bar now runs from lower left to upper right through (540, 960). An offset of (120, 120)
    // is about 170 along it, within its half length of 200. An offset of (120, -120) is just as
    // far across it, where the half thickness is only 20.
    bar->rectTransform()->SetLocalRotation(45);
    EXPECT_EQ(HitName({540, 960}), "Bar");
    // Inside the bounding box, off the diagonal bar.
    EXPECT_EQ(HitName({540 + 120, 960 - 120}), "nothing");
    EXPECT_EQ(HitName({540 + 120, 960 + 120}), "Bar");
}

// A full-screen blocker with a hole, as a tutorial puts over everything but one button.
class HoleFilter : public engine::Behaviour, public ICanvasRaycastFilter
{
public:
    Rect hole;
    // False means the point passes through this object, so the raycast goes on to what lies below
    // it.
    bool IsRaycastLocationValid(Vector2 p) const override { return !hole.Contains(p); }
};

TEST_F(UiHitTest, RaycastFilterLetsTouchesThroughAHole)
{
    int clicks = 0;
    auto* button = UiBuilder::CreateButton(Root(), "Ok", "OK", [&] { ++clicks; }, {200, 100});
    Place(button->GetComponent<RectTransform>(), 100, 100, 200, 100);
    // Created after the button, so it lies over it and takes the press until the hole is opened.
    auto* blocker = UiBuilder::CreatePanel(Root(), "Blocker", {0, 0, 0, 0.6f});
    EXPECT_FALSE(PlayerTouch::Press(*button));
    EXPECT_EQ(clicks, 0);

    blocker->gameObject().AddComponent<HoleFilter>()->hole = {100, 100, 200, 100};
    // The label is what the ray hits, yet the press below still counts as a click on the button
    // that holds it.
    EXPECT_EQ(HitName({150, 150}), "Text"); // the button's label, over the button
    EXPECT_TRUE(PlayerTouch::Press(*button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(HitName({500, 500}), "Blocker");
}

} // namespace
