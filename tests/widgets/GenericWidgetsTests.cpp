/*
 * Builds single widgets by hand on a bare canvas, fills in their public fields as a scene would,
 * and checks what they show after direct calls, stepped frames or changes of the manual clock.
 * Widgets that need their fields when they are enabled are added to an inactive object, which is
 * activated once the fields are set. Animated values are read part-way with a margin and exactly
 * only after enough frames for the animation to end. Alerts get their input through PlayerPrefs,
 * so a test writes the preference first and then has the widget check it.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "support/TestEngine.h"
#include "widgets/GenericWidgets.h"
#include "widgets/collection/CollectionWidgets.h"
#include "widgets/navigation/Navigation.h"

#include <gtest/gtest.h>

namespace
{
using namespace Cretavale::Widgets;
using engine::ui::UiBuilder;

class GenericWidgetsTest : public testing_support::EngineTest
{
protected:
    // Creates the canvas on the first call and returns the same one afterwards. Googletest makes a
    // new fixture object for each test, so no canvas pointer carries over.
    engine::GameObject& Root()
    {
        if (!root)
            root = &UiBuilder::CreateCanvas("Canvas")->gameObject();
        return *root;
    }
    engine::GameObject* root = nullptr;
};

TEST_F(GenericWidgetsTest, TheCanvasMatchFollowsTheScreensAspect)
{
    CanvasScalerResolutionMatchUpdater updater;
    // The match is 1 from an aspect of 0.75 upwards and 0 from 0.5625 downwards. Between them it
    // is not a straight line: 0.6 gives 0.65, where a line between the two ends would give 0.2.
    for (auto [aspect, match] : {std::pair{0.75f, 1.0f}, {0.8f, 1.0f}, {0.5625f, 0.0f}, {0.5f, 0.0f}, {0.6f, 0.65f}})
        EXPECT_FLOAT_EQ(updater.MatchFor(aspect), match) << aspect;
    // Aspect is width over height, so a portrait 1080 by 1920 screen falls exactly on the lower
    // edge.
    EXPECT_FLOAT_EQ(CanvasScalerResolutionMatchUpdater::GetAspectRatio(1080, 1920), 0.5625f);
}

TEST_F(GenericWidgetsTest, SliderMarkersShowOneCheckPerWholeStepBelowTheMaximum)
{
    auto* slider = Root().AddComponent<engine::ui::Slider>();
    slider->SetMaxValue(5);
    auto* holder = engine::GameObject::Create("Markers", &Root());
    // Inactive until the controller has its layout group, slider and prefab, so that it is not
    // enabled with empty fields.
    holder->SetActive(false);
    auto* controller = holder->AddComponent<SliderMarkerController>();
    controller->layoutGroup = holder;
    controller->slider = slider;
    // The prefab is a function: it makes a marker under the given parent, with its dot and check
    // as separate objects that can be switched on their own.
    controller->markerPrefab = [](engine::GameObject& parent)
    {
        auto* object = engine::GameObject::Create("Marker", &parent);
        auto* marker = object->AddComponent<SliderMarker>();
        marker->marker = engine::GameObject::Create("Dot", object);
        marker->check = engine::GameObject::Create("Check", object);
        return marker;
    };
    holder->SetActive(true);
    // A maximum of 5 gives five markers, and the value 3 lights the checks 0, 1 and 2.
    controller->Setup(3);
    ASSERT_EQ(controller->markers.size(), 5u);
    EXPECT_FALSE(controller->markers[4]->marker->activeSelf()) << "the last step's marker is hidden";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(controller->markers[i]->check->activeSelf(), i < 3) << i;
    // No Setup call follows, so the checks must react to the slider's own change. At the maximum
    // all of them go out instead of all lighting.
    slider->SetValue(5);
    for (auto* marker : controller->markers)
        EXPECT_FALSE(marker->check->activeSelf()) << "none at the maximum";
    controller->Setup(1);
    EXPECT_EQ(controller->markers.size(), 5u) << "set up again without new markers";
}

TEST_F(GenericWidgetsTest, TheLabCountdownShowsTheLastSecondThenTheDot)
{
    EXPECT_EQ(TimedAlert::FormatTime(1), "00:00:01");
    // The argument is in seconds: 90061 s is one day, 1 h, 1 min and 1 s, and the day is dropped.
    EXPECT_EQ(TimedAlert::FormatTime(25 * 3600 + 61), "01:01:01") << "hours wrap at a day";

    auto* badge = engine::GameObject::Create("Badge", &Root());
    // Keeps the alert from being enabled before its timer text and knob are set.
    badge->SetActive(false);
    auto* alert = badge->AddComponent<TimedAlert>();
    alert->alertTimer = UiBuilder::CreateText(*badge, "Timer", "", 30, {200, 50});
    alert->knob = engine::GameObject::Create("Knob", badge);
    // In the past, or none: the countdown hides at once.
    engine::PlayerPrefs::SetString(TimedAlert::LabAlertKey, "12");
    // The preference holds a tick count written as text, and 12 ticks lies long before the current
    // time.
    badge->SetActive(true);
    EXPECT_FALSE(alert->IsCounting());
    EXPECT_FALSE(alert->alertTimer->gameObject().activeSelf());

    // The finish lies two seconds ahead of the clock the alert itself reads.
    const int64_t done = TimedAlert::NowTicks() + 2 * engine::TimeSpan::TicksPerSecond;
    engine::PlayerPrefs::SetString(TimedAlert::LabAlertKey, std::to_string(done));
    // Cleared first, so the 1 expected at the end can only come from this countdown running out.
    engine::PlayerPrefs::SetInt(TimedAlert::LabFossilAlertKey, 0);
    // The badge is already active, so the new finish time is picked up by an explicit check.
    alert->CheckAlert();
    EXPECT_TRUE(alert->IsCounting());
    EXPECT_FALSE(alert->knob->activeSelf());
    Step();
    // The text reads one more than the whole seconds left: 2 s reads as 3, and after 1.5 s more
    // the remaining 0.5 s reads as 1. The countdown therefore does not stand at zero while it is
    // still running.
    EXPECT_EQ(alert->alertTimer->text(), "00:00:03");
    clock_->Advance(std::chrono::milliseconds(1500));
    Step(1.0);
    EXPECT_EQ(alert->alertTimer->text(), "00:00:01") << "its last second";
    // The finish is now half a second past. The countdown stops, the knob takes its place, and the
    // fossil alert preference is set.
    clock_->Advance(std::chrono::seconds(1));
    Step(1.0);
    EXPECT_FALSE(alert->IsCounting());
    EXPECT_TRUE(alert->knob->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TimedAlert::LabFossilAlertKey), 1);
}

TEST_F(GenericWidgetsTest, AnAlternativeAlertKeyShowsTheDotWhateverTheMainKeySays)
{
    auto* dot = UiBuilder::CreateImage(Root(), "Dot", {20, 20});
    auto* alert = dot->gameObject().AddComponent<AlertPrefs>();
    alert->alertPref = "MainAlert";
    alert->alertPrefAlternative = "OtherAlert";
    // Only the row with both preferences at 0 stays dark. The row {0, 1} shows that the
    // alternative key is enough by itself.
    for (auto [main, other, shown] : {std::tuple{0, 0, false}, {1, 0, true}, {0, 1, true}, {2, 1, true}})
    {
        engine::PlayerPrefs::SetInt("MainAlert", main);
        engine::PlayerPrefs::SetInt("OtherAlert", other);
        alert->CheckAlert();
        EXPECT_EQ(dot->enabled(), shown) << main << " " << other;
    }
}

TEST_F(GenericWidgetsTest, ButtonStatesLockedButtonsAndTheFillBar)
{
    auto* button = UiBuilder::CreateButton(Root(), "Button", "Go", [] {}, {200, 100});
    auto* state = button->gameObject().AddComponent<ButtonInteractivityToggle>();
    state->acceptButton = button;
    state->buttonImage = button->gameObject().GetComponent<engine::ui::Image>();
    state->uninteractableColor = {0.4f, 0.4f, 0.4f, 1};
    // Off tints the image with the set colour as well as disabling the button; on brings back
    // white.
    state->ToggleInteractivity(false);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(state->buttonImage->color(), state->uninteractableColor);
    state->ToggleInteractivity(true);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(state->buttonImage->color(), engine::Color::White());

    // Shares the button and the image with the toggle above, which has just switched the button
    // on, so the disabled state below is the lock's doing.
    auto* locked = button->gameObject().AddComponent<LockedButton>();
    locked->button = button;
    locked->image = state->buttonImage;
    locked->padlockSprite = std::make_shared<engine::ui::Sprite>();
    locked->ToggleLockedState(true);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(locked->image->sprite(), locked->padlockSprite);

    auto* container = UiBuilder::CreateRect(Root(), "Bar", {400, 40});
    auto* fill = UiBuilder::CreateRect(container->gameObject(), "Fill", {0, 40});
    auto* bar = container->gameObject().AddComponent<GenericFillBar>();
    bar->containerRectTransform = container;
    bar->fillRectTransform = fill;
    // The fill takes its share of the container's width: 3 of 4 on 400 is 300.
    bar->UpdateFillBar(3, 4);
    EXPECT_FLOAT_EQ(engine::Vector2(fill->sizeDelta).x, 300);
    bar->UpdateFillBar(3, 0);
    EXPECT_FLOAT_EQ(engine::Vector2(fill->sizeDelta).x, 0) << "no division by a max of 0";
}

TEST_F(GenericWidgetsTest, ARollStartsAgainFromWhereTheStoppedOneWas)
{
    auto* text = UiBuilder::CreateText(Root(), "Number", "0", 30, {200, 50});
    auto* roll = text->gameObject().AddComponent<NumberRollingAnimation>();
    roll->text = text;
    roll->GoToValue(100);
    // A roll lasts one second and about half of it has passed after these frames, so the value is
    // near 50. The bounds leave room because the exact value depends on the frame count.
    for (int i = 0; i < 31; ++i)
        Step();
    const float halfway = roll->CurrentValue();
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 60);
    roll->GoToValue(0, " pts"); // down from where the first roll was, over a full second
    for (int i = 0; i < 30; ++i)
        Step();
    // Still above 0 after another half second: the new roll takes its own full second and does not
    // inherit the time left of the first.
    EXPECT_GT(roll->CurrentValue(), 0);
    EXPECT_LT(roll->CurrentValue(), halfway);
    // With the 30 frames before, this makes 70, enough for the second roll to end on its target.
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_EQ(text->text(), "0 pts");
    EXPECT_FALSE(roll->IsRolling());
    // To the value shown: the text is rewritten with the suffix at the end of the frame.
    roll->GoToValue(0, "!");
    Step();
    EXPECT_EQ(text->text(), "0!");
}

TEST_F(GenericWidgetsTest, AFullSkeletonHidesTheCounterShowsItsStarsAndASuperbOneIsYellow)
{
    auto* holder = engine::GameObject::Create("Progress", &Root());
    auto* bar = holder->AddComponent<FilledProgressBar>();
    bar->fillImage = UiBuilder::CreateImage(*holder, "Fill", {300, 30});
    // The count's text sits inside this group, so hiding the group hides the text, though its
    // content can still change and be read.
    bar->counterGroup = engine::GameObject::Create("Counter", holder);
    bar->completionText = UiBuilder::CreateText(*bar->counterGroup, "Text", "", 30, {200, 40});
    bar->filledStarSprite = std::make_shared<engine::ui::Sprite>();
    bar->emptyStarSprite = std::make_shared<engine::ui::Sprite>();
    for (int i = 0; i < 3; ++i)
        bar->starsImageGroup.push_back(UiBuilder::CreateImage(*holder, "Star" + std::to_string(i), {30, 30}));

    // With no rarity and fossils still missing, the counter shows and the stars stay hidden.
    bar->ChangeProgressBar(3, 8, Cretavale::Inventory::FossilRarity::NONE, false);
    EXPECT_EQ(bar->completionText->text(), "3/8");
    EXPECT_TRUE(bar->counterGroup->activeSelf());
    EXPECT_FALSE(bar->starsImageGroup[0]->gameObject().activeSelf());
    // The fill moves to its new amount over time, so it is compared only after these frames.
    for (int i = 0; i < 70; ++i)
        Step();
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 3.0f / 8.0f);
    EXPECT_EQ(bar->fillImage->color(), bar->inProgressFillColor);

    // The skeleton is complete, so the counter gives way to the stars at once, while the text and
    // the fill still have their animation ahead.
    bar->ChangeProgressBar(8, 8, Cretavale::Inventory::FossilRarity::SUPERB, true);
    EXPECT_EQ(bar->completionText->text(), "7/8") << "one fossil short, then the count types on";
    EXPECT_FALSE(bar->counterGroup->activeSelf());
    EXPECT_EQ(bar->fillImage->color(), bar->perfectFillColor);
    for (auto* star : bar->starsImageGroup)
    {
        EXPECT_TRUE(star->gameObject().activeSelf());
        EXPECT_EQ(star->sprite(), bar->filledStarSprite);
    }
    // Five seconds of frames and a few to spare, enough for the longer animation of a completed
    // skeleton to end.
    for (int i = 0; i < 60 * 5 + 10; ++i)
        Step();
    EXPECT_EQ(bar->completionText->text(), "8/8");
    EXPECT_FLOAT_EQ(bar->fillImage->fillAmount(), 1.0f);

    // The rarity decides how many stars are filled: one for POOR, all three for SUPERB. The others
    // get the empty sprite and are not hidden.
    bar->ChangeProgressBar(8, 8, Cretavale::Inventory::FossilRarity::POOR, false);
    EXPECT_EQ(bar->starsImageGroup[0]->sprite(), bar->filledStarSprite);
    EXPECT_EQ(bar->starsImageGroup[1]->sprite(), bar->emptyStarSprite);
}

TEST_F(GenericWidgetsTest, AnAnimatorRunsTheClipOfEachTriggerAndRemembersTheOthers)
{
    auto* animator = Root().AddComponent<engine::Animator>();
    int shown = 0;
    animator->AddTrigger("Show", [&shown](engine::GameObject&) { ++shown; });
    animator->SetTrigger("Show");
    // No clip belongs to this name, so nothing runs and the count stays at 1, but the animator
    // still records the trigger as the last one and counts it.
    animator->SetTrigger("Unknown");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(animator->lastTrigger(), "Unknown");
    EXPECT_EQ(animator->firedCount("Unknown"), 1);

    auto* helper = Root().AddComponent<AnimatorTrigger>();
    // Both fields point to the same animator, so lastTrigger gives whichever name the helper fired
    // last on either of them.
    helper->AnimatorTransition = animator;
    helper->AlphaBackground = animator;
    helper->SetTriggerLandscape();
    EXPECT_EQ(animator->lastTrigger(), "IntroLandscape");
    helper->SetTriggerEnd();
    EXPECT_EQ(animator->lastTrigger(), "End");
}

} // namespace
