/*
 * Drives the UI widgets on a headless engine and checks what a player would see or trigger.
 * Simulated touches go through hit testing, so a covered, hidden or disabled widget does not
 * react, while direct setters check clamping and notification. Listeners record into local
 * variables or fixture vectors, which the tests compare with the expected calls in order. Layout,
 * spring-back and key states advance by frame, so tests that depend on them call Step() before
 * checking.
 */
#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

namespace
{
// Adds a ready-made button to the plain canvas. The button sits one level below the canvas so a
// test can change its parent without touching the canvas itself.
class UiWidgets : public ui_test::UiTest
{
protected:
    // The click handler holds `clicks` by reference, so the caller's counter must outlive every
    // press of the button.
    Button* MakeButton(int& clicks)
    {
        // The names matter: the lookup test finds this button as "Canvas/Panel/OkButton".
        auto* panel = UiBuilder::CreatePanel(Root(), "Panel", engine::Color::Clear());
        return UiBuilder::CreateButton(panel->gameObject(), "OkButton", "OK", [&clicks] { ++clicks; });
    }
};

// One row of the press table: a change to the scene and whether the button should still react to a
// tap.
struct PressCase
{
    const char* name;
    // Runs after the button is built and before the press. It gets the fixture too, because
    // blockers are added under Root() and not under the button's panel.
    std::function<void(Button&, UiWidgets&)> arrange;
    // Expected both as the result of Press and as a click count of 1 or 0.
    bool fires;
};

// Covers the ways a button can be out of reach: its own state, its parents, a canvas group, or
// something drawn over it.
TEST_F(UiWidgets, PressActsOnlyWhenAPlayerCouldTapTheButton)
{
    const PressCase cases[] = {
        {"plain", [](Button&, UiWidgets&) {}, true},
        {"not interactable", [](Button& b, UiWidgets&) { b.SetInteractable(false); }, false},
        {"inactive", [](Button& b, UiWidgets&) { b.gameObject().SetActive(false); }, false},
        {"inactive parent", [](Button& b, UiWidgets&) { b.gameObject().parent()->SetActive(false); }, false},
        {"component disabled", [](Button& b, UiWidgets&) { b.SetEnabled(false); }, false},
        {"group not interactable",
         [](Button& b, UiWidgets&) { b.gameObject().parent()->AddComponent<CanvasGroup>()->SetInteractable(false); },
         false},
        {"group ignoring a non-interactable parent group",
         [](Button& b, UiWidgets&) {
             // The parent group alone would block the press, as the row above shows; the button's
             // own group then cuts that influence off.
             b.gameObject().parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
             b.gameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true},
        {"under a blocker",
         [](Button& b, UiWidgets& t) { UiBuilder::CreatePanel(t.Root(), "Blocker", {0, 0, 0, 0.5f}); }, false},
        {"under a blocker that lets touches through",
         [](Button& b, UiWidgets& t) {
             // A blocker created after the button covers it, so only the raycast flag differs from
             // the row that blocks.
             UiBuilder::CreatePanel(t.Root(), "Blocker", {0, 0, 0, 0.5f})->SetRaycastTarget(false);
         },
         true},
        {"under a hidden blocker",
         [](Button& b, UiWidgets& t) {
             UiBuilder::CreatePanel(t.Root(), "Blocker", {0, 0, 0, 0.5f})->gameObject().SetActive(false);
         },
         true},
        {"under a higher canvas's blocker",
         [](Button&, UiWidgets&) {
             // The second canvas gets order 10, so its panel lies above the button although the
             // two share no parent.
             auto* top = UiBuilder::CreateCanvas("Popup", 10);
             UiBuilder::CreatePanel(top->gameObject(), "Blocker");
         },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh scene, otherwise a blocker or popup from an earlier row would
        // still cover the button. The restart also means the canvas from SetUp can no longer be
        // used, so canvas_ is set again before MakeButton reads it through Root().
        RestartEngine();
        canvas_ = UiBuilder::CreateCanvas("Canvas");
        int clicks = 0;
        Button* button = MakeButton(clicks);
        c.arrange(*button, *this);
        // Checking the result and the counter together catches a press that reports failure but
        // still runs the handler.
        EXPECT_EQ(PlayerTouch::Press(*button), c.fires);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
    }
}

// The handler given to CreateButton counts as persistent and survives RemoveAllListeners; those
// added with AddListener are runtime listeners and can be removed by id, by owner or all at once.
TEST_F(UiWidgets, CodeAddedListenersGoButBuilderWiredOnesStay)
{
    int wired = 0;
    Button* button = MakeButton(wired);
    std::vector<std::string> calls;
    auto first = button->onClick.AddListener([&] { calls.push_back("first"); });
    // Only the address of `owner` is used, as the key for removing its listeners later.
    int owner = 0;
    button->onClick.AddListener(&owner, [&] { calls.push_back("owned"); });
    // Sits in the middle on purpose: "last" must still be called after it throws, and the
    // exception must end up in the log.
    button->onClick.AddListener([&] { throw std::runtime_error("listener broke"); });
    button->onClick.AddListener([&] { calls.push_back("last"); });
    {
        engine::ScopedLogCapture capture;
        EXPECT_TRUE(PlayerTouch::Press(*button));
        EXPECT_TRUE(capture.Contains("listener broke"));
    }
    EXPECT_EQ(wired, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "owned", "last"}));

    button->onClick.RemoveListener(first);
    button->onClick.RemoveListeners(&owner);
    calls.clear();
    {
        engine::ScopedLogCapture capture;
        // Invoke calls the listeners directly, without hit testing, and raises `wired` to 2. The
        // throwing listener is still registered, hence the log capture around it.
        button->onClick.Invoke();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.GetRuntimeEventCount(), 0u);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1u);
    EXPECT_TRUE(PlayerTouch::Press(*button));
    // One press, one direct Invoke and one more press make 3.
    EXPECT_EQ(wired, 3);

    // A listener may remove itself while the event runs.
    engine::ui::ListenerId self = 0;
    int once = 0;
    // `self` is captured by reference because the id is known only after AddListener returns; a
    // copy would still hold 0 when the listener runs.
    self = button->onClick.AddListener([&] {
        ++once;
        button->onClick.RemoveListener(self);
    });
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(once, 1);
}

// Sends down, move and up separately, since a PlayerTouch press would not allow anything to happen
// in between.
TEST_F(UiWidgets, ClickNeedsDownAndUpOnTheSameWidget)
{
    int clicks = 0;
    Button* button = MakeButton(clicks);
    Vector2 centre = button->GetComponent<RectTransform>()->ScreenCenter();
    auto& events = EventSystem::Current();
    events.PointerDown(0, centre);
    EXPECT_TRUE(button->IsPressed());
    events.PointerUp(0, {10, 10}); // released elsewhere
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    // A little jitter under the drag threshold still clicks.
    events.PointerDown(0, centre);
    // The offset {4, 3} is 5 pixels long, half of the 10-pixel drag threshold.
    events.PointerMove(0, centre + Vector2{4, 3});
    events.PointerUp(0, centre + Vector2{4, 3});
    EXPECT_EQ(clicks, 1);

    // Destroyed between down and up: nothing fires and nothing crashes.
    events.PointerDown(0, centre);
    GameObject::Destroy(&button->gameObject());
    // A frame passes before the release, so the pointer comes up while its pressed target is
    // already gone. The count stays at 1 from the jitter click.
    Step();
    events.PointerUp(0, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgets, ToggleFlipsOnTapAndCanBeSetSilently)
{
    auto* box = UiBuilder::CreateImage(Root(), "Toggle", {100, 100});
    auto* check = UiBuilder::CreateImage(box->gameObject(), "Check", {80, 80});
    // The check mark covers most of the box, so it is taken out of hit testing and the tap lands
    // on the box that carries the Toggle.
    check->SetRaycastTarget(false);
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_FLOAT_EQ(check->canvasAlpha(), 0);
    EXPECT_TRUE(PlayerTouch::Press(*toggle));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->canvasAlpha(), 1);
    // Neither of these two calls may reach the listener: the first is silent, and the second sets
    // the value the toggle already has. That is why `seen` holds only the `true` from the tap.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    toggle->SetInteractable(false);
    EXPECT_FALSE(PlayerTouch::Press(*toggle));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiWidgets, SliderClampsRoundsAndFollowsTheFinger)
{
    auto* back = UiBuilder::CreateImage(Root(), "Slider", {400, 40});
    auto* area = UiBuilder::CreateRect(back->gameObject(), "Fill Area", {}, {});
    area->Stretch();
    auto* fill = UiBuilder::CreateImage(area->gameObject(), "Fill", {0, 0}, {0, 1, 0, 1});
    // With no size of its own, the fill takes its extent from its anchors, which is what the
    // slider moves.
    fill->rectTransform()->sizeDelta = {};
    auto* slider = back->gameObject().AddComponent<Slider>();
    slider->SetFillRect(fill->rectTransform());
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetMaxValue(10);
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // NaN must neither be stored nor reported; no entry for it appears in `seen`.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // The fill's right anchor is the value's share of the range: 4 of 10 gives 0.4.
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 0.4f);
    slider->SetValueWithoutNotify(5);
    // 12 is reported as 10, -3 as 0 and 3.6 as 4, so listeners receive the value after clamping
    // and rounding. The silent 5 is missing.
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 4}));

    // A tap three quarters along the bar (340..740 on screen) sets 7.5, rounded to 8.
    PlayerTouch::Tap({640, 960});
    EXPECT_FLOAT_EQ(slider->value(), 8);
    // The drag ends at x 300, left of the bar's edge at 340, so the value clamps to 0 and does not
    // stop at the last point inside.
    PlayerTouch::Drag({640, 960}, {300, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 0);

    // A filled image as the fill gets the fill amount instead.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
}

TEST_F(UiWidgets, FillAmountStaysBetweenZeroAndOne)
{
    auto* image = UiBuilder::CreateImage(Root(), "Bar", {100, 10});
    // The same image is used for all rows, so the order helps: NaN follows a row that left 1, and
    // getting 0 shows that it is turned into 0 and not just ignored.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {-1, 0},
                                             {2, 1},
                                             {std::numeric_limits<float>::quiet_NaN(), 0},
                                             {std::numeric_limits<float>::infinity(), 1},
                                             {-std::numeric_limits<float>::infinity(), 0}};
    for (auto [given, kept] : cases)
    {
        image->SetFillAmount(given);
        EXPECT_FLOAT_EQ(image->fillAmount(), kept) << given;
    }
}

// Builds a scrollable list whose numbers are easy to follow: the content is 1000 high in a
// 400-high window, so it can travel 600.
class UiScroll : public ui_test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A 400x400 viewport at (340, 760) on screen over a 400x1000 content of ten 100-high rows.
        auto* view = UiBuilder::CreateImage(Root(), "Scroll", {400, 400});
        view->gameObject().AddComponent<RectMask2D>();
        // Anchored to the full width of the viewport's top edge with a top pivot, so a width delta
        // of 0 means 400 wide, and anchoredPosition.y is 0 at the top and grows as the list
        // scrolls down.
        content = UiBuilder::CreateRect(view->gameObject(), "Content", {400, 1000}, {});
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
        column->childControlWidth = true;
        column->childForceExpandWidth = true;
        for (int i = 0; i < 10; ++i)
            rows.push_back(UiBuilder::CreateButton(content->gameObject(), "Row" + std::to_string(i), "row",
                                                   [this, i] { tapped.push_back(i); }, {400, 100}));
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
        // Runs a frame so that the layout group has placed the rows before a test taps or scrolls.
        Step();
    }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
    std::vector<int> tapped;
    // Only the vertical part of each reported position is kept, as horizontal scrolling is off.
    std::vector<float> positions;
};

// Position 1 is the top and 0 the bottom, so the offset is (1 - position) * 600: 0 gives 600 and
// 0.5 gives 300.
TEST_F(UiScroll, StartsAtTheTopAndMovesByNormalizedPosition)
{
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.5f, 1e-4f);
    // Row 0 is now out of view: a tap on its place goes to the row showing there.
    EXPECT_FALSE(PlayerTouch::Press(*rows[0]));
    // At offset 300 the window shows content from 300 to 700. Row 4 spans 400 to 500 and is fully
    // visible, while row 0 ends at 100.
    EXPECT_TRUE(PlayerTouch::Press(*rows[4]));
    EXPECT_EQ(tapped, (std::vector<int>{4}));
}

TEST_F(UiScroll, DraggingScrollsWithoutClickingTheRowUnderTheFinger)
{
    Vector2 start{540, 900};
    // Ten steps of 20 pixels: the first one passes the threshold and starts the drag, and the
    // other nine move the content by 180.
    PlayerTouch::Drag(start, start + Vector2{0, 200}, 10);
    EXPECT_TRUE(tapped.empty());
    // The content follows the finger from where the drag began (past the 10-pixel threshold: 20 in).
    EXPECT_NEAR(content->anchoredPosition.y, 180, 0.01f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);

    // Dragged past the top, elastic content springs back over the following frames.
    PlayerTouch::Drag(start, start + Vector2{0, -300}, 10);
    // The bounds only require that the content passes the top edge but lags behind the finger's
    // full 300 pixels, so they do not depend on the exact elastic resistance.
    EXPECT_GT(content->anchoredPosition.y, -300);
    EXPECT_LT(content->anchoredPosition.y, 0);
    for (int i = 0; i < 120; ++i)
        Step();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);

    // Clamped content stops at the edge.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The finger travels far beyond the 600 of scroll range and ends above the 1920-high screen,
    // yet the content must stop exactly at the bottom.
    PlayerTouch::Drag(start, start + Vector2{0, 2000}, 10);
    EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
}

TEST_F(UiWidgets, RichTextTagsAreDroppedFromThePlainText)
{
    // Only tags that are recognised and well formed disappear. An unknown tag, an unreadable
    // colour or an unclosed bracket stays as text, though the closing tag after the unreadable
    // colour is still dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<color=#FF0000>10</color>/20", "10/20"},
        {"<color=red>a</color><color=#00ff0080>b</color>", "ab"},
        {"<b>bold</b> and <i>it</i> <size=30>big</size>", "bold and it big"},
        {"<color='#FFFFFF'>quoted</color>", "quoted"},
        {"a < b and <unknown>tag</unknown>", "a < b and <unknown>tag</unknown>"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"broken <color=#FF0000", "broken <color=#FF0000"},
    };
    auto* text = UiBuilder::CreateText(Root(), "Label", "");
    for (auto [given, plain] : cases)
    {
        text->SetText(given);
        EXPECT_EQ(text->PlainText(), plain) << given;
    }
    text->SetText("<color=#FF0000>10</color>/20");
    // The text splits where the colour changes: "10" in red, then "/20", which falls back to the
    // label's own colour.
    auto runs = text->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[1].color, text->color());
    text->SetSupportRichText(false);
    EXPECT_EQ(text->PlainText(), "<color=#FF0000>10</color>/20");
}

TEST_F(UiWidgets, GroupAlphaMultipliesDownTheTree)
{
    auto* outer = UiBuilder::CreateRect(Root(), "Outer", {10, 10});
    auto* inner = UiBuilder::CreateRect(outer->gameObject(), "Inner", {10, 10});
    auto* leaf = UiBuilder::CreateImage(inner->gameObject(), "Leaf", {10, 10});
    auto* a = outer->gameObject().AddComponent<CanvasGroup>();
    auto* b = inner->gameObject().AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.25f);
    // Ignoring the parents leaves only the inner 0.5, where the product of both groups was 0.25.
    b->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.5f);
    b->SetIgnoreParentGroups(false);
    // A disabled group counts as absent, so the 0.5 now comes from the outer one. The ignore flag
    // is cleared first so that the two effects are not mixed.
    b->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(leaf->gameObject()).alpha, 0.5f);
    a->SetAlpha(7);
    EXPECT_FLOAT_EQ(a->alpha(), 1);
    // Interactability is inherited like alpha: the leaf is blocked by a group two levels up.
    a->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::EffectOn(leaf->gameObject()).interactable);
}

TEST_F(UiWidgets, WidgetsAreFoundByPath)
{
    int clicks = 0;
    Button* button = MakeButton(clicks);
    EXPECT_EQ(UiQuery::FindWidget<Button>("Canvas/Panel/OkButton"), button);
    EXPECT_EQ(UiQuery::FindWidget<Button>(Root(), "Panel/OkButton"), button);
    // A path searched from a given root may start below that root, as in the line before, or with
    // the root's own name.
    EXPECT_EQ(UiQuery::FindWidget<Button>(Root(), "Canvas/Panel/OkButton"), button);
    EXPECT_EQ(UiQuery::FindWidget<Text>("Canvas/Panel/OkButton/Text")->text(), "OK");
    // A wrong last part and a wrong first part both give null, so a path is never matched by its
    // tail alone.
    EXPECT_EQ(UiQuery::Find("Canvas/Panel/Missing"), nullptr);
    EXPECT_EQ(UiQuery::Find("Elsewhere/Panel/OkButton"), nullptr);
    EXPECT_EQ(UiQuery::Find("Canvas"), &Root());
    // A hidden widget is still found (and then not pressable).
    button->gameObject().SetActive(false);
    EXPECT_EQ(UiQuery::FindWidget<Button>("Canvas/Panel/OkButton"), button);
    EXPECT_FALSE(PlayerTouch::Press(*button));
}

TEST_F(UiWidgets, TaggedObjectsAreFoundWhileActive)
{
    EXPECT_EQ(GameObject::FindWithTag("MainCanvas"), nullptr);
    EXPECT_EQ(Root().tag(), "Untagged");
    Root().SetTag("MainCanvas");
    auto* other = UiBuilder::CreateCanvas("Second");
    other->gameObject().SetTag("MainCanvas");
    // Two active objects carry the tag and the first canvas is returned; once it is inactive, the
    // search moves on to the second.
    EXPECT_EQ(GameObject::FindWithTag("MainCanvas"), &Root());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("MainCanvas").size(), 2u);
    Root().SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("MainCanvas"), &other->gameObject());
    auto* child = GameObject::Create("Deep", &other->gameObject());
    child->SetTag("Marker");
    EXPECT_EQ(GameObject::FindWithTag("Marker", *other->gameObject().scene()), child);
    // The child itself stays switched on, but an inactive parent is enough to hide it from the
    // search.
    other->gameObject().SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Marker"), nullptr);
}

// The back event fires inside PressKey, while GetKeyDown and GetKeyUp change only with the next
// Step and GetKeyDown lasts a single frame.
TEST_F(UiWidgets, EscapeIsTheBackKeyForOneFrame)
{
    int backs = 0;
    auto backSubscription = engine::Input::backPressed().Subscribe([&] { ++backs; });
    engine::Input::PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    engine::Input::PressKey(engine::KeyCode::Escape); // still held: no second press
    EXPECT_EQ(backs, 1);
    Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    // Down is over after one frame, but the key still counts as held until it is released.
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Escape));
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
}

} // namespace
