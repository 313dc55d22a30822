/*
 * Builds the museum's idle hints as objects under the canvas and leaves the choice of when to show
 * one to the visual cue service. A table of paths, screens, priorities and conditions is walked
 * once, and each target found gets a holder with its cue and a hidden, pulsing frame. The screen
 * name set as the museum screen is enabled is what the cues' screen lists are matched against.
 */
#include "progression/cues/MuseumIdleCues.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "screens/ScreenStateController.h"

#include <cmath>
#include <numbers>

namespace Cretavale::Cues
{

namespace
{
// Added once to the width and once to the height: a target of 200 by 100 gets a frame of 224 by
// 124.
constexpr float FrameMargin = 24;
const engine::Color IndicatorColour{1.0f, 0.78f, 0.22f, 0.55f};

VisualCueConditionArgument Arg(VisualCueConditionArgumentEnum argument)
{
    return {argument, 0};
}
VisualCueConditionArgument Value(float value)
{
    return {VisualCueConditionArgumentEnum::SPECIFIC, value};
}
// A tutorial reader that is not set yields 0, so this fails and the cue stays back.
VisualCueCondition TutorialDone()
{
    return {Arg(VisualCueConditionArgumentEnum::FINISHED_TUTORIAL), Comparator::EQUALS, Value(1)};
}
} // namespace

void VisualCuePulse::OnEnable()
{
    phase_ = 0;
    gameObject().transform().localScale = engine::Vector3::One();
}

void VisualCuePulse::Update()
{
    // The phase stays in 0 to 1, as floor drops whole turns. A quarter turn, 0.3 seconds in, gives
    // the largest scale, 1.08. Unscaled time keeps the pulse going while game time is slowed or
    // stopped.
    phase_ += static_cast<float>(engine::Time::unscaledDeltaTime()) / PeriodSeconds;
    phase_ -= std::floor(phase_);
    const float scale = 1 + Amplitude * std::sin(2 * std::numbers::pi_v<float> * phase_);
    gameObject().transform().localScale = {scale, scale, 1};
}

void ScreenNameOnEnable::OnEnable()
{
    if (!screenName.empty() && ScreenStateController::HasInstance())
        ScreenStateController::Instance()->ChangeScreen(screenName);
}

IdleVisualCue* PlaceIdleVisualCue(engine::GameObject& target, std::vector<std::string> allowedScreens,
                                  int32_t priority, std::vector<VisualCueCondition> conditions)
{
    using engine::ui::UiBuilder;
    engine::Vector2 size{200, 100};
    if (auto* rect = target.GetComponent<engine::ui::RectTransform>())
        size = rect->sizeDelta;
    auto* holder = UiBuilder::CreateRect(target, "IdleCue", size);
    // Inactive while it is filled: the cue registers itself in OnEnable, which must not run before
    // its fields are set.
    holder->gameObject().SetActive(false);
    auto* indicator = UiBuilder::CreateImage(holder->gameObject(), "IdleCueIndicator",
                                             {size.x + FrameMargin, size.y + FrameMargin}, IndicatorColour);
    indicator->SetRaycastTarget(false);
    indicator->gameObject().AddComponent<VisualCuePulse>();
    indicator->gameObject().SetActive(false);
    auto* cue = holder->gameObject().AddComponent<IdleVisualCue>();
    cue->allowedScreens = std::move(allowedScreens);
    cue->Priority = priority;
    cue->conditions = std::move(conditions);
    cue->visualCueTarget = &target;
    cue->visualCueIndicator = &indicator->gameObject();
    holder->gameObject().SetActive(true);
    return cue;
}

void PlaceMuseumIdleCues(engine::GameObject& canvas)
{
    struct Place
    {
        const char* path;
        std::vector<std::string> screens;
        int32_t priority;
        std::vector<VisualCueCondition> conditions;
    };
    // Priorities matter only between cues that share a screen: with boxes waiting and fossils on
    // show in "Museum", the lab tab's 30 beats the safe's 10.
    const Place places[] = {
        // Boxes ready to reveal, or waiting for a free scientist.
        {"MuseumShell/NavigationBar/LabTab",
         {"Museum"},
         30,
         {TutorialDone(),
          {Arg(VisualCueConditionArgumentEnum::IDLE_BOXES_IN_LAB), Comparator::MORE_THAN, Value(0)}}},
        // Decorations, once there is a dinosaur to set them beside.
        {"CustomizationUI/DecorStoreButton",
         {"CustomizationMode"},
         20,
         {TutorialDone(), {Arg(VisualCueConditionArgumentEnum::TOTAL_FOSSILS), Comparator::MORE_THAN, Value(0)}}},
        // The safe fills while revealed dinosaurs stand in the museum.
        {"MuseumSafe",
         {"Museum"},
         10,
         {TutorialDone(), {Arg(VisualCueConditionArgumentEnum::TOTAL_FOSSILS), Comparator::MORE_THAN, Value(0)}}},
    };
    for (const Place& place : places)
    {
        engine::GameObject* target = canvas.Find(place.path);
        if (!target)
        {
            engine::Log::Warning(std::string("[Cues] No \"") + place.path + "\" to point at: its cue is left out",
                                 "cues");
            continue;
        }
        PlaceIdleVisualCue(*target, place.screens, place.priority, place.conditions);
    }
    if (engine::GameObject* museumScreen = canvas.Find("MuseumShell/Screens/MuseumScreen"))
        museumScreen->AddComponent<ScreenNameOnEnable>()->screenName = "Museum";
}

} // namespace Cretavale::Cues
