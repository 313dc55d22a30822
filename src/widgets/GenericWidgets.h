#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
} // namespace engine
namespace engine::ui
{
class Button;
class Canvas;
class CanvasScaler;
class GridLayoutGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
struct Sprite;
class Text;
} // namespace engine::ui

// Small components that many screens share. Each is configured on its scene object (the public fields); the
// screens' builders set them.
namespace Cretavale::Widgets
{

// The local x of card `index` of `count` in a horizontal strip of cards `pitch` apart, centred on 0 (an even
// count leaves the centre between the two middle cards).
float CardStripX(int index, int count, float pitch);

// The price tag wherever an amount of a currency is a price or a reward: the amount with the currency's icon,
// red when a purchase costs more than the player holds, the localized "free" in yellow for 0 (icon hidden).
class CurrencyModal : public engine::Behaviour
{
public:
    static constexpr const char* FreeLocaleKey = "FreeLocaleKey";

    engine::ui::Text* currencyText = nullptr;
    engine::ui::Image* currencyImage = nullptr;
    engine::Color notEnoughCurrencyColor{1, 0, 0, 1};
    engine::Color hasEnoughCurrencyColor{1, 1, 1, 1};
    engine::Color freePurchaseColor{1, 0.92156863f, 0.015686275f, 1};

    void SetupCreditInfo(const CreditAmount& amount, bool isPurchase);
    const CreditAmount& Shown() const { return shown_; }

private:
    CreditAmount shown_;
};

// A bar whose fill rectangle is value / maxValue of its container's width (0 for a max of 0 or below).
class GenericFillBar : public engine::Behaviour
{
public:
    engine::ui::RectTransform* containerRectTransform = nullptr;
    engine::ui::RectTransform* fillRectTransform = nullptr;

    void UpdateFillBar(int value, int maxValue);
};

// An alert dot shown while a player preference is 1 (or its alternative key is).
class AlertPrefs : public engine::Behaviour
{
public:
    std::string alertPref;
    std::string alertPrefAlternative;
    engine::ui::Image* image = nullptr; // the dot; taken from the own object when unset

    void CheckAlert();
    void ToggleAlert(bool isOn);
    void DisableAlert();

protected:
    void Start() override;
    void OnEnable() override;

private:
    void TakeImage();
};

// The lab's countdown badge: counts down to the completion time in the player preference "LabAlert" (ticks of
// local time, a decimal string), then shows the dot and sets "LabFossilAlert" to 1.
class TimedAlert : public engine::Behaviour
{
public:
    static constexpr const char* LabAlertKey = "LabAlert";
    static constexpr const char* LabFossilAlertKey = "LabFossilAlert";

    engine::ui::Text* alertTimer = nullptr;
    engine::GameObject* knob = nullptr;
    engine::ui::Image* timerBGImage = nullptr;
    engine::ui::Image* badgeImage = nullptr; // the badge's own image
    std::string alertPlayerPref = LabAlertKey;

    void CheckAlert();
    void StartAlertTimer();
    void DisableTimer();
    void DisableAlert();
    bool IsCounting() const { return countdown_.IsRunning(); }
    // "HH:mm:ss" of a time of day; hours wrap at 24.
    static std::string FormatTime(int64_t seconds);
    // Local time now as ticks of 100 ns since year 1 (the clock the lab writes with).
    static int64_t NowTicks();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Countdown();

    int64_t fossilRevealCompletionTicks = 0;
    engine::Routine countdown_;
};

// Clickability and look of a button in one call: white when interactable, `uninteractableColor` when not. The
// button's animator (when set) loops while it can be pressed and rests otherwise.
class ButtonInteractivityToggle : public engine::Behaviour
{
public:
    engine::ui::Button* acceptButton = nullptr;
    engine::Color uninteractableColor{0.5f, 0.5f, 0.5f, 1};
    engine::ui::Image* buttonImage = nullptr;
    engine::ui::Graphic* icon = nullptr;
    engine::ui::Graphic* textGraphic = nullptr;
    engine::Animator* animator = nullptr;

    void ToggleInteractivity(bool isInteractable) { SetButtonInteractivityState(isInteractable); }
    void SetButtonInteractivityState(bool isInteractable);
};

// One step's marker of a slider: the marker and its check.
class SliderMarker : public engine::Behaviour
{
public:
    engine::GameObject* marker = nullptr;
    engine::GameObject* check = nullptr;
    bool hidden = false;

    void Setup(bool isHidden);
    void SetCheck(bool visible);
};

// A marker for each whole step of a slider, checked up to its value (none at the maximum).
class SliderMarkerController : public engine::Behaviour
{
public:
    engine::GameObject* layoutGroup = nullptr;
    // Makes one marker under the given parent (the marker template).
    std::function<SliderMarker*(engine::GameObject& parent)> markerPrefab;
    engine::ui::Slider* slider = nullptr;
    std::vector<SliderMarker*> markers;

    void Setup(int initialValue);
    void OnValueChanged(float value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// An icon and an amount in a reward popup.
class RewardPopupCurrencyIcon : public engine::Behaviour
{
public:
    engine::ui::Image* currencyImage = nullptr;
    engine::ui::Text* amountText = nullptr;

    void Setup(std::shared_ptr<engine::ui::Sprite> currencySprite, const std::string& currencyAmount);
};

// Tall phones match the canvas to its width, wide ones (tablets) to its height.
class CanvasScalerResolutionMatchUpdater : public engine::Behaviour
{
public:
    engine::ui::CanvasScaler* canvasScaler = nullptr;
    float canvasScalerFactor = 0.65f;

    static float GetAspectRatio(float width, float height) { return width / height; }
    // The width-or-height match for an aspect (width / height).
    float MatchFor(float aspect) const;

protected:
    void OnEnable() override;
};

// A button that shows a padlock and takes no press while locked.
class LockedButton : public engine::Behaviour
{
public:
    engine::ui::Image* image = nullptr;
    engine::ui::Button* button = nullptr;
    std::shared_ptr<engine::ui::Sprite> padlockSprite;
    std::shared_ptr<engine::ui::Sprite> originalSprite;

    void ToggleLockedState(bool locked);
};

// Tells a drag from a tap on a backdrop: a tap ends only when no drag happened.
class BackdropEventHandler : public engine::Behaviour
{
public:
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;
    std::function<void()> onEndTap;

    void OnBeginDrag();
    void OnEndDrag();
    void OnPointerUp();
    bool IsDragging() const { return dragging_; }

private:
    bool dragging_ = false;
};

// A scroll area's drag with a callback one frame after it ends (when the scroll has settled).
class ScrollEventHandler : public engine::Behaviour
{
public:
    std::function<void()> onBeginDrag;
    std::function<void()> onEndDrag;
    std::function<void()> onEndDelayedDrag;

    void OnInitializePotentialDrag();
    void OnEndDrag();
    bool IsDragging() const { return dragging_; }

private:
    engine::Routine DelayedEnd();

    bool dragging_ = false;
};

// Sizes a grid's cells to fit its width (0) or its height (1), keeping an aspect when asked.
class AdjustGridLayoutCellSize : public engine::Behaviour
{
public:
    engine::ui::GridLayoutGroup* grid = nullptr;
    int expandingSetting = 0;
    bool aspectTurn = false;
    float aspectRatio = 1;

    void Adjust();

protected:
    void Start() override { Adjust(); }
};

// A tab button's colour: bright while its tab shows.
class TabsButtonColorSelector : public engine::Behaviour
{
public:
    engine::ui::Image* tabButtonImage = nullptr;
    engine::GameObject* tab = nullptr;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color inactiveColor{0.5f, 0.5f, 0.5f, 1};

    void SetActiveButtonColor();
    void SetInactiveButtonColor();

protected:
    void Start() override;
};

// The intro, loop and end triggers of a screen's transition animators.
class AnimatorTrigger : public engine::Behaviour
{
public:
    engine::Animator* AnimatorTransition = nullptr;
    engine::Animator* AlphaBackground = nullptr;

    void SetTriggerIntro();
    void SetTriggerLoop();
    void SetTriggerLandscape();
    void SetTriggerEnd();
};

// Relays an animation's event and finish to its owner; the finish also hides the object.
class AnimationEvent : public engine::Behaviour
{
public:
    std::function<void()> onAnimationEvent;
    std::function<void()> onAnimationFinish;

    void OnAnimationEvent();
    void OnAnimationFinish();
};

// Shows an object some seconds after it is asked to.
class OpenDelay : public engine::Behaviour
{
public:
    engine::GameObject* Opens = nullptr;
    float LoadsIn = 0;

    void ONOpenObject();
    void SetOpenObject();

private:
    engine::Routine Open();
};

// Fires "End" on its animator after a delay and hides the object one second after that.
class SelfDestroy : public engine::Behaviour
{
public:
    engine::GameObject* Destroy = nullptr;
    engine::Animator* animator = nullptr;
    float DestroyDelayTimer = 0;

    void SetDestroyEvent();

private:
    engine::Routine Run();
};

// Gives its object back some seconds of game time after it is enabled: to its pool when it has one, else it
// hides it.
class DisableAfterTime : public engine::Behaviour
{
public:
    float timeToWait = 1;
    std::function<void(engine::GameObject&)> returnToPool;

protected:
    void OnEnable() override;

private:
    engine::Routine Wait();
};

// Hides three objects when it starts.
class startOFF : public engine::Behaviour
{
public:
    engine::GameObject* SetOff0 = nullptr;
    engine::GameObject* SetOff1 = nullptr;
    engine::GameObject* SetOff2 = nullptr;

protected:
    void Start() override;
};

class TurnOnObject : public engine::Behaviour
{
public:
    engine::GameObject* Object = nullptr;
    void TurnONObject();
};

class turnOffObject : public engine::Behaviour
{
public:
    engine::GameObject* turnOff = nullptr;
    void TurnOFFObject();
    void TurnONObject() {}
};

} // namespace Cretavale::Widgets
