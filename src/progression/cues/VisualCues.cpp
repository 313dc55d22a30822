/*
 * Waits for a stretch without interface touches, then shows one hint and reports how the player
 * answered it. Active cues register themselves with the shared service and drive it from their own
 * Update, so with no active cue the idle check runs only on an unblock. The service picks a cue by
 * its conditions, screen and priority, and the next touch or a block ends the idle state. The game
 * is read through replaceable functions, and CreateForGame binds them to the real clock, screen,
 * touches and remote config.
 */
#include "progression/cues/VisualCues.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/GameServices.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>

namespace Cretavale::Cues
{

using ServiceLocator::GameServices;

namespace
{
float Read(const std::function<float()>& value)
{
    return value ? value() : 0.0f;
}

// Climbs the parents, so a press on a label inside a button counts as a press on the button. A
// null object gives false.
bool IsOrUnder(const engine::GameObject* object, const engine::GameObject* target)
{
    for (const engine::GameObject* at = object; at; at = at->parent())
        if (at == target)
            return true;
    return false;
}
} // namespace

float VisualCueConditionArgument::GetArgumentValue(const VisualCueGameState& state) const
{
    switch (Argument)
    {
    case VisualCueConditionArgumentEnum::SPECIFIC:
        return SpecificValue;
    case VisualCueConditionArgumentEnum::IDLE_BOXES_IN_LAB:
        return Read(state.idleBoxesInLab);
    case VisualCueConditionArgumentEnum::SCIENTISTS_AVAILABLE:
        return Read(state.scientistsAvailable);
    case VisualCueConditionArgumentEnum::PLAYER_LEVEL:
        return Read(state.playerLevel);
    case VisualCueConditionArgumentEnum::TOTAL_FOSSILS:
        return Read(state.totalFossils);
    case VisualCueConditionArgumentEnum::FINISHED_TUTORIAL:
        return Read(state.finishedTutorial);
    }
    return 0;
}

// EQUALS and DIFFERENT compare floats exactly, which suits whole numbers such as counts and 0 or 1
// flags.
bool VisualCueCondition::Evaluate(const VisualCueGameState& state) const
{
    const float first = FirstArgument.GetArgumentValue(state), second = SecondArgument.GetArgumentValue(state);
    switch (Comparator)
    {
    case Comparator::EQUALS:
        return first == second;
    case Comparator::DIFFERENT:
        return first != second;
    case Comparator::LESS_THAN:
        return first < second;
    case Comparator::MORE_THAN:
        return first > second;
    }
    return false;
}

// ---- VisualCueService ----

std::shared_ptr<VisualCueService> VisualCueService::CreateForGame(VisualCueGameState state)
{
    auto service = std::make_shared<VisualCueService>();
    service->gameState = std::move(state);
    service->currentScreen = []
    {
        return ScreenStateController::HasInstance() ? ScreenStateController::Instance()->GetCurrentScreen()
                                                    : std::optional<std::string>();
    };
    service->touchOnInterface = []
    {
        auto& events = engine::ui::EventSystem::Current();
        return events.IsPointerDown(0) && events.IsPointerOverGameObject(0);
    };
    service->selectedObject = [] { return engine::ui::EventSystem::Current().LastPressed(0); };
    service->now = [] { return engine::Time::time(); };
    service->remoteConfig = []() -> std::optional<IdleVisualCueRemoteConfig>
    {
        auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
        return remote ? remote->GetValue<IdleVisualCueRemoteConfig>(IdleVisualCueRemoteConfig::Key) : std::nullopt;
    };
    return service;
}

double VisualCueService::Now() const
{
    return now ? now() : engine::Time::time();
}

// Without a remote value the present wait stays, 12 seconds to begin with.
void VisualCueService::SetUpCueAfterTime()
{
    if (remoteConfig)
        if (auto config = remoteConfig())
            considerIdleAfterSeconds = config->SecondsToBecomeIdle;
}

// Restarts the wait, so a screen that brings in a new cue gets the full time before a hint
// appears.
void VisualCueService::RegisterVisualCue(IdleVisualCue* cue)
{
    visualCues.push_back(cue);
    lastActionTime = Now();
}

void VisualCueService::UnregisterVisualCue(IdleVisualCue* cue)
{
    visualCues.erase(std::remove(visualCues.begin(), visualCues.end(), cue), visualCues.end());
}

// Runs once per active cue in a frame; repeats are harmless, because isIdle and lastActionTime
// already hold the outcome of the first. With a wait of 12 and the last touch at 5 seconds, the
// cue comes at the first check past 17.
void VisualCueService::CheckForIdle()
{
    if (touchOnInterface && touchOnInterface())
    {
        // Must come before the time is reset below, since ExitIdle measures the time spent from
        // the old lastActionTime.
        if (isIdle)
            ExitIdle();
        lastActionTime = Now();
    }
    if (!isIdle && !isBlocked && Now() - lastActionTime > considerIdleAfterSeconds)
    {
        isIdle = true;
        // From here lastActionTime marks the start of the idle state, so a cue shown at 17 and
        // touched at 20 reports 3 seconds.
        lastActionTime = Now();
        PlayCue();
    }
}

void VisualCueService::PlayCue()
{
    IdleVisualCue* best = nullptr;
    for (IdleVisualCue* cue : visualCues)
        if (cue->AllConditionsAreSatisfied() && cue->IsInAllowedScreen() && (!best || cue->Priority > best->Priority))
            best = cue;
    // The service stays idle with nothing playing, and does not choose again until a touch or a
    // block has ended this idle state.
    if (!best)
        return;
    playingVisualCue = best;
    // The life handle tells ExitIdle whether the cue still exists, as the raw pointer alone
    // cannot.
    playingLife = best->Life();
    best->ShowVisualCue();
}

void VisualCueService::ExitIdle()
{
    isIdle = false;
    IdleVisualCue* cue = playingVisualCue;
    const bool exists = cue && playingLife && playingLife->alive;
    playingVisualCue = nullptr;
    playingLife.reset();
    if (!exists)
        return; // its screen went: nothing to settle or hide
    const bool accepted = cue->WasLastActionOnTarget();
    const double time = Now() - lastActionTime;
    QuillGames::SendAnalyticsEvent(accepted ? "cue_accept" : "cue_ignore",
                                   {QuillGames::AnalyticsParameter("time_spent", time),
                                    QuillGames::AnalyticsParameter("feature_pointed", cue->GetTargetName())});
    cue->HideVisualCue();
}

// Ending the idle state here also reports the playing cue as accepted or ignored, judged by the
// last pressed object.
void VisualCueService::BlockVisualCue()
{
    isBlocked = true;
    if (isIdle)
        ExitIdle();
}

// The wait keeps counting under a block, so a cue may show at once if the last touch is long
// enough ago.
void VisualCueService::UnblockVisualCue()
{
    isBlocked = false;
    CheckForIdle();
}

// ---- IdleVisualCue ----

bool IdleVisualCue::AllConditionsAreSatisfied() const
{
    // Without a service every game reading is 0, while specific values still count. A cue with no
    // conditions passes.
    static const VisualCueGameState none;
    const VisualCueGameState& state = service ? service->gameState : none;
    return std::all_of(conditions.begin(), conditions.end(),
                       [&state](const VisualCueCondition& condition) { return condition.Evaluate(state); });
}

bool IdleVisualCue::IsInAllowedScreen() const
{
    const std::optional<std::string> screen = service && service->currentScreen ? service->currentScreen()
                                                                                : std::optional<std::string>();
    // An unknown screen or an empty list gives false, so a cue has to name its screens to show at
    // all.
    return screen && std::find(allowedScreens.begin(), allowedScreens.end(), *screen) != allowedScreens.end();
}

void IdleVisualCue::ShowVisualCue()
{
    if (visualCueIndicator)
    {
        visualCueIndicator->SetActive(true);
        auto* indicator = visualCueIndicator->GetComponent<engine::ui::RectTransform>();
        auto* target = visualCueTarget ? visualCueTarget->GetComponent<engine::ui::RectTransform>() : nullptr;
        // Placed at each showing, because the target may have moved since the last one; it is not
        // followed while shown.
        if (indicator && target)
            indicator->SetPosition(target->position());
    }
    QuillGames::SendAnalyticsEvent("cue_shown", {});
}

void IdleVisualCue::HideVisualCue()
{
    // Only the indicator goes; the cue sits on another object, so it stays registered and can be
    // chosen again.
    if (visualCueIndicator)
        visualCueIndicator->SetActive(false);
}

std::string IdleVisualCue::GetTargetName() const
{
    return visualCueTarget ? visualCueTarget->name() : std::string();
}

bool IdleVisualCue::WasLastActionOnTarget() const
{
    engine::GameObject* selected = service && service->selectedObject ? service->selectedObject() : nullptr;
    return selected && visualCueTarget && IsOrUnder(selected, visualCueTarget);
}

void IdleVisualCue::OnEnable()
{
    // Looked up once and kept; if none is registered yet, the next enable tries again. A service
    // assigned beforehand is used as it is, without reading the remote wait here.
    if (!service)
    {
        service = GameServices::GetService<VisualCueService>();
        if (service)
            service->SetUpCueAfterTime();
    }
    if (service)
        service->RegisterVisualCue(this);
}

void IdleVisualCue::OnDisable()
{
    // The service's list holds raw pointers, so a cue must leave it before it goes away.
    if (service)
        service->UnregisterVisualCue(this);
}

void IdleVisualCue::Update()
{
    if (service)
        service->CheckForIdle();
}

} // namespace Cretavale::Cues
