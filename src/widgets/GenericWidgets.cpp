/*
 * Drives small scene components: each reads the fields set on it and pushes the result into
 * images, texts, animators and game objects. Those pointers are largely optional, and a null one
 * just skips its part of the work. The alert widgets keep their state in PlayerPrefs and read it
 * again on Start and on enable. Delays are coroutines begun with StartRoutine, in several widgets
 * only while the object is active in the hierarchy. The widgets work independently, except that
 * SliderMarkerController creates and updates SliderMarker objects.
 */
#include "widgets/GenericWidgets.h"

#include "economy/game-credits/CreditsService.h"
#include "engine/anim/Animator.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/GameServices.h"
#include "widgets/WidgetTexts.h"

#include <charconv>
#include <cstdio>

namespace Cretavale::Widgets
{

using ServiceLocator::GameServices;

namespace
{
// Accepts null so that callers can pass optional fields unchecked.
void Show(engine::GameObject* object, bool visible)
{
    if (object)
        object->SetActive(visible);
}

// Switches the whole object that carries the graphic, children included, unlike SetEnabled, which
// switches just the one component.
template <class T> void ShowGraphic(T* graphic, bool visible)
{
    if (graphic)
        graphic->gameObject().SetActive(visible);
}

// A player preference holding a whole number as text or as an int; 0 when absent or not a number.
int64_t PrefTicks(const std::string& key)
{
    // Text is tried first because a tick count does not fit a 32-bit int; the int form is read
    // only when the text is empty.
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    int64_t value = 0;
    if (!text.empty())
    {
        // The entire text has to parse: "12a" stops before the end, and "+12" or a number beyond
        // int64_t is an error, so each of them gives 0.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            return 0;
        return value;
    }
    return engine::PlayerPrefs::GetInt(key, 0);
}
} // namespace

// ---- CurrencyModal ----

void CurrencyModal::SetupCreditInfo(const CreditAmount& amount, bool isPurchase)
{
    shown_ = amount;
    auto credits = GameServices::GetService<CreditsService>();
    // An image component that is switched off is left alone, so a tag can be set up to show text
    // only.
    if (currencyImage && currencyImage->enabled())
    {
        // Set in both directions, because a tag that showed a free item may be reused for a priced
        // one.
        currencyImage->gameObject().SetActive(amount.Amount != 0);
        // Without the service or a sprite for this currency the image keeps the sprite it had.
        if (credits)
            if (auto sprite = credits->GetCreditSprite(amount.Name))
                currencyImage->SetSprite(sprite);
    }
    if (!currencyText)
        return;
    if (amount.Amount == 0)
    {
        currencyText->SetText(LocalizedText(FreeLocaleKey, "Free"));
        currencyText->SetColor(freePurchaseColor);
        return;
    }
    currencyText->SetText(std::to_string(amount.Amount));
    // Only a purchase is compared with the player's balance; a reward takes the normal colour. A
    // purchase with no credits service counts as not affordable.
    const bool enough = !isPurchase || (credits && credits->HasEnoughCredit(amount.Name, amount.Amount));
    currencyText->SetColor(enough ? hasEnoughCurrencyColor : notEnoughCurrencyColor);
}

// ---- GenericFillBar ----

void GenericFillBar::UpdateFillBar(int value, int maxValue)
{
    if (!containerRectTransform || !fillRectTransform)
        return;
    // The float casts keep the fraction: 3 of 12 gives 0.25, which makes the fill 50 wide in a
    // container 200 wide. The test on maxValue also prevents a division by zero.
    const float ratio = maxValue > 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0f;
    engine::Vector2 size = fillRectTransform->sizeDelta;
    size.x = ratio * containerRectTransform->rect().width;
    fillRectTransform->sizeDelta = size;
}

// ---- AlertPrefs ----

void AlertPrefs::TakeImage()
{
    // An image assigned beforehand wins; the lookup runs only while none is set.
    if (!image)
        image = gameObject().GetComponent<engine::ui::Image>();
}

void AlertPrefs::Start()
{
    TakeImage();
    CheckAlert();
}

// Checks again on every enable, since the preference can change while the object is disabled.
void AlertPrefs::OnEnable()
{
    TakeImage();
    CheckAlert();
}

// Either key being exactly 1 shows the dot. The alternative is read first and only when it has a
// name; the main key then decides alone.
void AlertPrefs::CheckAlert()
{
    if (!alertPrefAlternative.empty() && engine::PlayerPrefs::GetInt(alertPrefAlternative, 0) == 1)
    {
        ToggleAlert(true);
        return;
    }
    ToggleAlert(engine::PlayerPrefs::GetInt(alertPref, 0) == 1);
}

void AlertPrefs::ToggleAlert(bool isOn)
{
    if (image)
        image->SetEnabled(isOn);
}

// Stores the 0 as well as hiding the dot, so that the main key does not bring it back at the next
// check. The alternative key is left as it is and still counts in CheckAlert.
void AlertPrefs::DisableAlert()
{
    engine::PlayerPrefs::SetInt(alertPref, 0);
    ToggleAlert(false);
}

// ---- TimedAlert ----

int64_t TimedAlert::NowTicks()
{
    return engine::DateTime::Now().Ticks();
}

// Negative input counts as 0. Hours are reduced modulo 24, so 90061 seconds (25 h 1 min 1 s) gives
// "01:01:01".
std::string TimedAlert::FormatTime(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

void TimedAlert::Start()
{
    CheckAlert();
}

void TimedAlert::OnEnable()
{
    CheckAlert();
}

// Ends the countdown with the object; OnEnable starts a new one from the stored completion time,
// so time spent disabled still counts.
void TimedAlert::OnDisable()
{
    countdown_.Stop();
    countdown_ = engine::Routine();
}

void TimedAlert::CheckAlert()
{
    // An absent or unreadable preference gives 0, which lies far in the past and so leads to
    // DisableAlert below.
    fossilRevealCompletionTicks = PrefTicks(alertPlayerPref);
    const int64_t remaining = fossilRevealCompletionTicks - NowTicks();
    if (remaining > 1 && remaining < engine::DateTime::MaxTicks)
    {
        StartAlertTimer();
        // The dot stays hidden while the time runs; Countdown shows it at the end.
        Show(knob, false);
        return;
    }
    DisableAlert();
}

// Shows the badge and restarts the countdown. It relies on fossilRevealCompletionTicks, which
// CheckAlert fills in first.
void TimedAlert::StartAlertTimer()
{
    ShowGraphic(alertTimer, true);
    if (timerBGImage)
        timerBGImage->SetEnabled(true);
    if (badgeImage)
        badgeImage->SetEnabled(true);
    // Start and OnEnable can both get here, so the earlier routine is stopped before another
    // begins; otherwise two countdowns would run side by side.
    countdown_.Stop();
    countdown_ = engine::Routine();
    // On an inactive object only the visuals are set; the routine starts when OnEnable runs
    // CheckAlert again.
    if (gameObject().activeInHierarchy())
        countdown_ = StartRoutine(Countdown());
}

engine::Routine TimedAlert::Countdown()
{
    for (;;)
    {
        // Recomputed from the clock on each pass instead of counting down a number, so late
        // wake-ups do not add up to an error.
        const int64_t remainingTicks = fossilRevealCompletionTicks - NowTicks();
        if (remainingTicks <= 0)
        {
            Show(knob, true);
            engine::PlayerPrefs::SetInt(LabFossilAlertKey, 1);
            // DisableAlert is not used here because it would stop countdown_, the routine that is
            // executing this line.
            DisableTimer();
            co_return;
        }
        // The added 1 keeps a started second on display: with 2.5 s left the division gives 2 and
        // the text reads "00:00:03", and with half a second left "00:00:01".
        if (alertTimer)
            alertTimer->SetText(FormatTime(remainingTicks / engine::TimeSpan::TicksPerSecond + 1));
        co_await engine::Delay(1);
    }
}

void TimedAlert::DisableTimer()
{
    ShowGraphic(alertTimer, false);
    if (timerBGImage)
        timerBGImage->SetEnabled(false);
    if (badgeImage)
        badgeImage->SetEnabled(false);
}

// Stops the countdown and hides the badge. The knob and the stored preferences keep their state.
void TimedAlert::DisableAlert()
{
    countdown_.Stop();
    countdown_ = engine::Routine();
    DisableTimer();
}

// ---- ButtonInteractivityToggle ----

void ButtonInteractivityToggle::SetButtonInteractivityState(bool isInteractable)
{
    if (acceptButton)
        acceptButton->SetInteractable(isInteractable);
    // One tint serves the button, icon and text, so they change together.
    const engine::Color colour = isInteractable ? engine::Color::White() : uninteractableColor;
    if (buttonImage)
        buttonImage->SetColor(colour);
    if (icon)
        icon->SetColor(colour);
    if (textGraphic)
        textGraphic->SetColor(colour);
    // The animator needs triggers with exactly these names. One is fired on every call, even if
    // the state has not changed.
    if (animator)
        animator->SetTrigger(isInteractable ? "Loop" : "Rest");
}

// ---- SliderMarker ----

void SliderMarker::Setup(bool isHidden)
{
    // Stored because SetCheck consults it later. The check starts cleared, so the value has to be
    // applied after Setup, as the controller does.
    hidden = isHidden;
    Show(marker, !isHidden);
    Show(check, false);
}

void SliderMarker::SetCheck(bool visible)
{
    // A hidden marker does not show its check, whatever the slider's value.
    Show(check, visible && !hidden);
}

// ---- SliderMarkerController ----

void SliderMarkerController::Awake()
{
    // Missing references are only logged here; Setup then returns early without markers.
    if (!layoutGroup)
        engine::Log::Error("[SliderMarkerController] LayoutGroup is required");
    if (!slider)
        engine::Log::Error("[SliderMarkerController] Slider is required");
    if (!markerPrefab)
        engine::Log::Error("[SliderMarkerController] MarkerPrefab is required");
    // The listener is registered under this object's address and captures it, so OnDestroy must
    // remove it before the object goes.
    if (slider)
        slider->onValueChanged.AddListener(this, [this](float value) { OnValueChanged(value); });
}

void SliderMarkerController::OnDestroy()
{
    if (slider)
        slider->onValueChanged.RemoveListeners(this);
}

void SliderMarkerController::Setup(int initialValue)
{
    if (!slider || !layoutGroup || !markerPrefab)
        return;
    const int steps = static_cast<int>(slider->maxValue());
    for (int index = 0; index < steps; ++index)
    {
        // Existing markers are reused and only missing ones are made, so a repeated Setup does not
        // duplicate them.
        if (static_cast<int>(markers.size()) <= index)
        {
            SliderMarker* made = markerPrefab(*layoutGroup);
            if (!made)
                return;
            markers.push_back(made);
        }
        // The last marker is hidden, as it stands for the slider's end: with a maximum of 5,
        // markers 0 to 3 show and marker 4 does not.
        markers[static_cast<size_t>(index)]->Setup(index == steps - 1);
    }
    // Applies the value by hand, since Setup has just cleared the checks.
    OnValueChanged(static_cast<float>(initialValue));
}

void SliderMarkerController::OnValueChanged(float value)
{
    if (!slider)
        return;
    const int v = static_cast<int>(value);
    const int m = static_cast<int>(slider->maxValue());
    // With a maximum of 5, a value of 3 checks markers 0, 1 and 2, while 5 checks none. Fractions
    // are cut off beforehand, so 2.9 counts as 2.
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i])
            markers[i]->SetCheck(static_cast<int>(i) < v && v < m);
}

// ---- RewardPopupCurrencyIcon ----

void RewardPopupCurrencyIcon::Setup(std::shared_ptr<engine::ui::Sprite> currencySprite,
                                    const std::string& currencyAmount)
{
    if (currencyImage)
        currencyImage->SetSprite(std::move(currencySprite));
    if (amountText)
        amountText->SetText(currencyAmount);
}

// ---- CanvasScalerResolutionMatchUpdater ----

float CanvasScalerResolutionMatchUpdater::MatchFor(float aspect) const
{
    // Both limits are inclusive: 1536 x 2048 (0.75) gives 1 and 1080 x 1920 (0.5625) gives 0.
    // Between them, as with 1080 x 1620, the fixed canvasScalerFactor applies, not an
    // interpolation.
    if (aspect >= 0.75f)
        return 1.0f;
    if (aspect <= 0.5625f)
        return 0.0f;
    return canvasScalerFactor;
}

void CanvasScalerResolutionMatchUpdater::OnEnable()
{
    if (!canvasScaler)
        canvasScaler = gameObject().GetComponent<engine::ui::CanvasScaler>();
    // A height of 0 would make the aspect a division by zero. The match is computed on enable
    // only, so a later change of screen size waits for the next enable.
    if (!canvasScaler || engine::ui::Screen::height() <= 0)
        return;
    canvasScaler->matchWidthOrHeight = MatchFor(GetAspectRatio(static_cast<float>(engine::ui::Screen::width()),
                                                               static_cast<float>(engine::ui::Screen::height())));
}

// ---- LockedButton ----

void LockedButton::ToggleLockedState(bool locked)
{
    // Unlocking shows originalSprite, not whatever the image held before, so both sprites must be
    // set in advance.
    if (image)
        image->SetSprite(locked ? padlockSprite : originalSprite);
    if (button)
        button->SetInteractable(!locked);
}

// ---- BackdropEventHandler ----

void BackdropEventHandler::OnBeginDrag()
{
    dragging_ = true;
    if (onBeginDrag)
        onBeginDrag();
}

void BackdropEventHandler::OnEndDrag()
{
    dragging_ = false;
    if (onEndDrag)
        onEndDrag();
}

// A drag suppresses the tap only while the flag is still set, so pointer-up has to arrive before
// OnEndDrag, which clears it.
void BackdropEventHandler::OnPointerUp()
{
    if (!dragging_ && onEndTap)
        onEndTap();
    dragging_ = false;
}

// ---- ScrollEventHandler ----

void ScrollEventHandler::OnInitializePotentialDrag()
{
    dragging_ = true;
    if (onBeginDrag)
        onBeginDrag();
}

void ScrollEventHandler::OnEndDrag()
{
    dragging_ = false;
    if (onEndDrag)
        onEndDrag();
    // Tested after onEndDrag because that callback may have deactivated the object; in that case
    // the delayed callback does not come.
    if (gameObject().activeInHierarchy())
        StartRoutine(DelayedEnd());
}

engine::Routine ScrollEventHandler::DelayedEnd()
{
    co_await engine::NextFrame();
    if (onEndDelayedDrag)
        onEndDelayedDrag();
}

// ---- AdjustGridLayoutCellSize ----

void AdjustGridLayoutCellSize::Adjust()
{
    if (!grid)
        grid = gameObject().GetComponent<engine::ui::GridLayoutGroup>();
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!grid || !rect)
        return;
    const int n = grid->constraintCount;
    // A count of 0 would divide by zero below.
    if (n <= 0)
        return;
    engine::Vector2 cell = grid->cellSize;
    const engine::Vector2 spacing = grid->spacing;
    if (expandingSetting == 0)
    {
        // The n - 1 gaps come off first: 320 wide with 3 columns and a spacing of 10 gives (320 -
        // 20) / 3 = 100. An aspectRatio of 1.5 then makes the cell 150 high.
        cell.x = (rect->rect().width - spacing.x * static_cast<float>(n - 1)) / static_cast<float>(n);
        if (aspectTurn)
            cell.y = cell.x * aspectRatio;
    }
    else if (expandingSetting == 1)
    {
        // Here aspectRatio multiplies the height to give the width, the reverse of the case above.
        cell.y = (rect->rect().height - spacing.y * static_cast<float>(n - 1)) / static_cast<float>(n);
        if (aspectTurn)
            cell.x = cell.y * aspectRatio;
    }
    else
        return;
    grid->cellSize = cell;
}

// ---- TabsButtonColorSelector ----

void TabsButtonColorSelector::Start()
{
    // Looks at the tab once; later switches must call the two colour methods themselves. A tab
    // under an inactive parent counts as inactive.
    if (tab && tab->activeInHierarchy())
        SetActiveButtonColor();
    else
        SetInactiveButtonColor();
}

void TabsButtonColorSelector::SetActiveButtonColor()
{
    if (tabButtonImage)
        tabButtonImage->SetColor(activeColor);
}

void TabsButtonColorSelector::SetInactiveButtonColor()
{
    if (tabButtonImage)
        tabButtonImage->SetColor(inactiveColor);
}

// ---- AnimatorTrigger ----

void AnimatorTrigger::SetTriggerIntro()
{
    if (AnimatorTransition)
        AnimatorTransition->SetTrigger("Intro");
}

void AnimatorTrigger::SetTriggerLoop()
{
    if (AnimatorTransition)
        AnimatorTransition->SetTrigger("Loop");
}

void AnimatorTrigger::SetTriggerLandscape()
{
    if (AnimatorTransition)
        AnimatorTransition->SetTrigger("IntroLandscape");
}

// The end trigger goes to the background's animator, while the other three go to
// AnimatorTransition.
void AnimatorTrigger::SetTriggerEnd()
{
    if (AlphaBackground)
        AlphaBackground->SetTrigger("End");
}

// ---- AnimationEvent ----

void AnimationEvent::OnAnimationEvent()
{
    if (onAnimationEvent)
        onAnimationEvent();
}

void AnimationEvent::OnAnimationFinish()
{
    if (onAnimationFinish)
        onAnimationFinish();
    // Comes after the callback, so a callback that activates this object again is overruled.
    gameObject().SetActive(false);
}

// ---- OpenDelay ----

void OpenDelay::ONOpenObject()
{
    // A request made while this object is inactive is dropped, not postponed.
    if (gameObject().activeInHierarchy())
        StartRoutine(Open());
}

engine::Routine OpenDelay::Open()
{
    co_await engine::Delay(LoadsIn);
    SetOpenObject();
}

void OpenDelay::SetOpenObject()
{
    Show(Opens, true);
}

// ---- SelfDestroy ----

void SelfDestroy::SetDestroyEvent()
{
    if (gameObject().activeInHierarchy())
        StartRoutine(Run());
}

// Nothing is destroyed: the target is only deactivated. With a delay of 2, "End" fires after 2
// seconds and the object is hidden after 3.
engine::Routine SelfDestroy::Run()
{
    co_await engine::Delay(DestroyDelayTimer);
    if (animator)
        animator->SetTrigger("End");
    co_await engine::Delay(1);
    Show(Destroy, false);
}

// ---- DisableAfterTime ----

void DisableAfterTime::OnEnable()
{
    StartRoutine(Wait());
}

engine::Routine DisableAfterTime::Wait()
{
    co_await engine::Delay(timeToWait);
    // With a pool callback set, deactivating the object is left to that callback.
    if (returnToPool)
        returnToPool(gameObject());
    else
        gameObject().SetActive(false);
}

// ---- the one-line helpers ----

void startOFF::Start()
{
    Show(SetOff0, false);
    Show(SetOff1, false);
    Show(SetOff2, false);
}

void TurnOnObject::TurnONObject()
{
    Show(Object, true);
}

void turnOffObject::TurnOFFObject()
{
    Show(turnOff, false);
}

float CardStripX(int index, int count, float pitch)
{
    // The two cases give 3 cards at pitch 10 the positions -10, 0 and 10, and 4 cards -15, -5, 5
    // and 15. For 4, b is -2 and the extra half pitch moves the strip back to the centre.
    const float b = count % 2 == 0 ? -0.5f * static_cast<float>(count) : -0.5f * static_cast<float>(count - 1);
    return (b + static_cast<float>(index)) * pitch + (count % 2 == 0 ? 0.5f * pitch : 0.0f);
}

} // namespace Cretavale::Widgets
