#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Cretavale::Cues
{

class IdleVisualCue;

enum class Comparator : int32_t
{
    EQUALS = 0,
    DIFFERENT = 1,
    LESS_THAN = 2,
    MORE_THAN = 3,
};

enum class VisualCueConditionArgumentEnum : int32_t
{
    SPECIFIC = 0,
    IDLE_BOXES_IN_LAB = 1,
    SCIENTISTS_AVAILABLE = 2,
    PLAYER_LEVEL = 3,
    TOTAL_FOSSILS = 4,
    FINISHED_TUTORIAL = 5,
};

// What the conditions read of the game, each a number; the start fills in the lab's, the level's, the
// inventory's and the tutorial's. A missing one yields 0.
struct VisualCueGameState
{
    std::function<float()> idleBoxesInLab; // min(waiting, free scientists) + finished
    std::function<float()> scientistsAvailable;
    std::function<float()> playerLevel;
    std::function<float()> totalFossils; // revealed, of every dinosaur
    std::function<float()> finishedTutorial;
};

struct VisualCueConditionArgument
{
    VisualCueConditionArgumentEnum Argument = VisualCueConditionArgumentEnum::SPECIFIC;
    float SpecificValue = 0;
    float GetArgumentValue(const VisualCueGameState& state) const;
};

struct VisualCueCondition
{
    VisualCueConditionArgument FirstArgument;
    Cues::Comparator Comparator = Cues::Comparator::EQUALS;
    VisualCueConditionArgument SecondArgument;
    bool Evaluate(const VisualCueGameState& state) const;
};

// Remote value "IdleVisualCueRemoteConfig".
struct IdleVisualCueRemoteConfig
{
    static constexpr const char* Key = "IdleVisualCueRemoteConfig";
    float SecondsToBecomeIdle = 12;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IdleVisualCueRemoteConfig, SecondsToBecomeIdle)

// When the player has not touched the interface for a while, points at one thing worth doing next: the cue with
// the highest priority (the earliest active among equals) whose conditions hold on the current screen. The next
// interface touch hides it and reports whether the player did what it pointed at ("cue_accept") or not
// ("cue_ignore"). Onboardings block it while they run. Registered under its own type by the start.
class VisualCueService
{
public:
    VisualCueGameState gameState;
    // The current screen's name (the screen-state controller's); the touch on the interface and what it pressed.
    std::function<std::optional<std::string>()> currentScreen;
    std::function<bool()> touchOnInterface;
    std::function<engine::GameObject*()> selectedObject;
    std::function<double()> now; // the frame clock
    std::function<std::optional<IdleVisualCueRemoteConfig>()> remoteConfig;

    void SetUpCueAfterTime();
    void RegisterVisualCue(IdleVisualCue* cue);
    void UnregisterVisualCue(IdleVisualCue* cue);
    void CheckForIdle();
    void BlockVisualCue();
    void UnblockVisualCue();

    bool IsIdle() const { return isIdle; }
    bool IsBlocked() const { return isBlocked; }
    IdleVisualCue* PlayingCue() const { return playingVisualCue; }
    float ConsiderIdleAfterSeconds() const { return considerIdleAfterSeconds; }
    const std::vector<IdleVisualCue*>& ActiveCues() const { return visualCues; }

    // The game's clock, screen, touches and analytics.
    static std::shared_ptr<VisualCueService> CreateForGame(VisualCueGameState state);

private:
    double Now() const;
    void ExitIdle();
    void PlayCue();

    std::vector<IdleVisualCue*> visualCues;
    IdleVisualCue* playingVisualCue = nullptr;
    engine::LifePtr playingLife;
    bool isIdle = false;
    bool isBlocked = false;
    float considerIdleAfterSeconds = 12;
    double lastActionTime = 0;
};

// A hint placed on a screen: the element it points at, where it may show, its priority and its conditions.
class IdleVisualCue final : public engine::Behaviour
{
public:
    std::vector<std::string> allowedScreens;
    int32_t Priority = 0;
    engine::GameObject* visualCueTarget = nullptr;
    std::vector<VisualCueCondition> conditions;
    engine::GameObject* visualCueIndicator = nullptr;
    std::shared_ptr<VisualCueService> service;

    bool AllConditionsAreSatisfied() const;
    bool IsInAllowedScreen() const;
    void ShowVisualCue();
    void HideVisualCue();
    std::string GetTargetName() const;
    bool WasLastActionOnTarget() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace Cretavale::Cues
