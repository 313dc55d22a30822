/*
 * Drives the tab bar and the labels whose numbers roll. A tap enters through OnToggleChanged and
 * code through ToggleScreen, and OpenScreen then switches the screens and colours and raises
 * OnChangeScreen. BindToggles has to run after the toggles are assigned, because it adds listeners
 * to those present at that moment. The credit and income labels subscribe on enable, let go on
 * disable, and pass new amounts to a NumberRollingAnimation, whose routine writes the text.
 */
#include "widgets/navigation/Navigation.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/IIncomeVault.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/MuseumSafe.h"
#include "engine/anim/Animator.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/GameServices.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"

#include <cmath>

namespace Cretavale::Widgets
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "Navigation";
}

// ---- NavigationBar ----

void NavigationBar::BindToggles()
{
    for (int index = 0; index < PanelCount; ++index)
        if (auto* toggle = toggles[static_cast<size_t>(index)])
        {
            // Removing this bar's listeners first lets the binding be repeated without a tap being
            // handled twice.
            toggle->onValueChanged.RemoveListeners(this);
            toggle->onValueChanged.AddListener(this, [this, index](bool isOn) { OnToggleChanged(index, isOn); });
        }
}

void NavigationBar::OnDestroy()
{
    // The listeners hold a pointer to this bar, so a toggle that outlives it must not keep them.
    for (auto* toggle : toggles)
        if (toggle)
            toggle->onValueChanged.RemoveListeners(this);
}

void NavigationBar::OnToggleChanged(int index, bool isOn)
{
    auto* toggle = toggles[static_cast<size_t>(index)];
    if (!isOn)
    {
        // Tabs work as a group: the shown tab stays on when it is tapped again; another tab's selection turns it
        // off without notice.
        if (!switching_ && toggle && static_cast<int>(currentScreen) == index)
            toggle->SetIsOnWithoutNotify(true);
        return;
    }
    switching_ = true;
    // currentScreen still names the old tab here, so a reported switch-off would look like a
    // second tap on it and turn it back on. The silent setter and switching_ both prevent that.
    for (int other = 0; other < PanelCount; ++other)
        if (other != index && toggles[static_cast<size_t>(other)])
            toggles[static_cast<size_t>(other)]->SetIsOnWithoutNotify(false);
    switching_ = false;
    // A tap is a selection too, so GetCurrentScreen follows the player's tabs.
    currentScreen = static_cast<PanelType>(index);
    // currentScreen is set before this call, so a listener of OnChangeScreen that asks
    // GetCurrentScreen gets the new tab.
    OpenScreen(index);
}

void NavigationBar::OpenScreen(int index)
{
    for (int i = 0; i < PanelCount; ++i)
        if (auto* screen = screens[static_cast<size_t>(i)])
            screen->SetActive(i == index);
    for (int i = 0; i < PanelCount; ++i)
        if (auto* colour = tabColors[static_cast<size_t>(i)])
            i == index ? colour->SetActiveButtonColor() : colour->SetInactiveButtonColor();
    // Raised last, when the screens and tab colours already match the new tab.
    OnChangeScreen.Invoke(static_cast<PanelType>(index));
}

void NavigationBar::UnlockTab(PanelType panel)
{
    auto* toggle = toggles[static_cast<size_t>(panel)];
    if (!toggle)
        return;
    toggle->SetInteractable(true);
    if (auto* state = toggle->gameObject().GetComponent<ButtonInteractivityToggle>())
        state->SetButtonInteractivityState(true);
    // The padlock is found by its object's name, so renaming "Locked" in the scene would leave it
    // showing.
    for (auto* child : toggle->gameObject().Children())
        if (child->name() == "Locked")
            child->SetActive(false);
}

void NavigationBar::ToggleScreen(PanelType panel)
{
    const int index = static_cast<int>(panel);
    if (index < 0 || index >= PanelCount)
    {
        engine::Log::Error("No navigation tab " + std::to_string(index), Channel);
        return;
    }
    if (auto* toggle = toggles[static_cast<size_t>(index)])
    {
        // Set silently so that the Invoke below is the one notification; a notifying setter would
        // run the listeners twice for a tab that was off.
        toggle->SetIsOnWithoutNotify(true);
        // Its listeners run even when it was on already.
        toggle->onValueChanged.Invoke(true);
    }
    else
        OpenScreen(index);
    // For a tab without a toggle this is where the choice gets recorded, since OnToggleChanged
    // does not run.
    currentScreen = panel;
}

void NavigationBar::SetVisible(bool state)
{
    (bar ? *bar : gameObject()).SetActive(state);
}

void NavigationBar::PlayShowBarAnimation()
{
    if (animator)
        animator->SetTrigger(ShowTrigger);
}

void NavigationBar::PlayHideBarAnimation()
{
    if (animator)
        animator->SetTrigger(HideTrigger);
}

void NavigationBar::OpenStoreThroughCurrencyUI()
{
    // Until the museum registers its screen state there are no special modes to leave.
    if (auto museum = GameServices::GetService<IMuseumScreenState>())
        museum->SetMuseumToDefaultScreenState();
    ToggleScreen(PanelType::STORE);
    SetVisible(true);
    PlayShowBarAnimation();
}

// ---- NumberRollingAnimation ----

void NumberRollingAnimation::Start()
{
    if (!text)
        text = gameObject().GetComponent<engine::ui::Text>();
}

void NumberRollingAnimation::OnDisable()
{
    // A roll cut short by a hidden label lands on its target, so the label shows the value when it comes back.
    if (roll_.IsRunning())
    {
        roll_.Stop();
        // The next roll starts from currentValue, so it has to agree with the text written here.
        currentValue = static_cast<float>(target_);
        Write(target_);
    }
    roll_ = engine::Routine();
}

void NumberRollingAnimation::GoToValue(int value, const std::string& suffix, float overrideDuration)
{
    textSuffix = suffix;
    target_ = value;
    // The old roll stops first, so two routines never move currentValue together. The new one goes
    // on from the number reached: stopped at 40 on the way to 100, a roll to 10 counts down from
    // 40.
    roll_.Stop();
    roll_ = engine::Routine();
    // A hidden or disabled label starts no roll; it takes the value at once and has it ready when
    // shown.
    if (!gameObject().activeInHierarchy() || !enabled())
    {
        currentValue = static_cast<float>(value);
        Write(value);
        return;
    }
    roll_ = StartRoutine(ShowValueAlongTime(value, overrideDuration));
}

void NumberRollingAnimation::Write(int shown)
{
    // GoToValue can be called before Start has run, so the label is looked up here as well.
    if (!text)
        text = gameObject().GetComponent<engine::ui::Text>();
    if (text)
        text->SetText(std::to_string(shown) + textSuffix);
}

engine::Routine NumberRollingAnimation::ShowValueAlongTime(int value, float overrideDuration)
{
    // The starting number is read after this wait, so a SetCurrentValue that follows GoToValue
    // before the frame ends still decides where the roll begins.
    co_await engine::EndOfFrame();
    const float duration = overrideDuration > 0 ? overrideDuration : rollingSeconds;
    const float target = static_cast<float>(value);
    // Even with nothing to roll the text is written, since the suffix may have changed.
    if (duration <= 0 || currentValue == target)
    {
        currentValue = target;
        Write(value);
        co_return;
    }
    float remaining = duration;
    const bool increasing = currentValue < target;
    // The sign carries the direction: 100 to 40 over 2 s is -30 a second, so a frame of 0.5 s
    // shows 85.
    const float rate = (target - currentValue) / duration;
    for (;;)
    {
        co_await engine::NextFrame();
        const float step = static_cast<float>(engine::Time::deltaTime());
        currentValue += rate * step;
        // A long frame could step past the target, so the value is held there in either direction.
        if (increasing ? currentValue > target : currentValue < target)
            currentValue = target;
        remaining -= step;
        if (remaining <= 0)
        {
            // Rounding of the float steps could leave the last frame a hair short of the target (999 for 1000),
            // and a float cannot hold every large amount: the roll's end writes the target itself.
            currentValue = target;
            Write(value);
            co_return;
        }
        // Floor rounds down below zero too, where a bare cast would go towards zero: -2.5 shows as
        // -3.
        Write(static_cast<int>(std::floor(currentValue)));
    }
}

// ---- CreditLabel ----

const std::vector<std::string>& CreditLabel::creditNames()
{
    static const std::vector<std::string> names = {CreditsNames::SC, CreditsNames::HC, CreditsNames::MC};
    return names;
}

void CreditLabel::Awake()
{
    if (!numberRollingAnimation)
        numberRollingAnimation = gameObject().GetComponent<NumberRollingAnimation>();
}

void CreditLabel::OnEnable()
{
    UpdateText();
    subscription_ = CreditChangeSubscription(GameServices::GetService<CreditsService>(), this,
                                             [this](const std::string& name) { OnCreditValueChanged(name); });
}

void CreditLabel::Start()
{
    StartRoutine(UpdateAtEndOfFrame());
}

engine::Routine CreditLabel::UpdateAtEndOfFrame()
{
    // The amount is read again once the first frame is over, which picks up changes made while
    // other objects were starting.
    co_await engine::EndOfFrame();
    UpdateText();
}

void CreditLabel::OnDisable()
{
    subscription_.Reset();
}

void CreditLabel::OnCreditValueChanged(const std::string& cName)
{
    if (cName == creditName)
        UpdateText();
}

void CreditLabel::UpdateText()
{
    auto credits = GameServices::GetService<CreditsService>();
    // Without a credits service the label keeps its present text; it does not fall to 0.
    if (!credits || !numberRollingAnimation)
        return;
    numberRollingAnimation->GoToValue(credits->GetCreditAmount(creditName));
}

// ---- IncomeLabel ----

void IncomeLabel::OnEnable()
{
    vault_.reset();
    if (auto service = GameServices::GetService<QuillGames::IncomeVault::IncomeService>())
        service->TryGetVault(IncomeVaultIds::SC, vault_);
    income_ = GameServices::GetService<IMuseumIncome>();
    if (income_)
        incomeSubscription_ = income_->OnIncomeChanged().Subscribe([this](int32_t income) { UpdateText(income); });
    if (vault_)
        vaultListener_ = vault_->AddStoredAmountUpdateListener([this] { UpdateFullVaultIndicator(); });
    // Both displays are filled from the present state, without waiting for the first change.
    UpdateText(income_ ? income_->CurrentIncome() : 0);
    UpdateFullVaultIndicator();
}

void IncomeLabel::OnDisable()
{
    incomeSubscription_.Reset();
    // The listener can only be removed through vault_, so this comes before the pointer is reset.
    // An id of 0 means that none is held.
    if (vault_ && vaultListener_ != 0)
        vault_->RemoveStoredAmountUpdateListener(vaultListener_);
    vaultListener_ = 0;
    vault_.reset();
    income_.reset();
}

void IncomeLabel::UpdateText(int32_t income)
{
    if (!numberRollingAnimation)
        numberRollingAnimation = gameObject().GetComponent<NumberRollingAnimation>();
    // The suffix is handed back because GoToValue replaces it on each call, and its default would
    // clear it.
    if (numberRollingAnimation)
        numberRollingAnimation->GoToValue(income, numberRollingAnimation->textSuffix);
}

void IncomeLabel::UpdateFullVaultIndicator()
{
    if (!vaultFullIndicator)
        return;
    // Without a vault the indicator is off. An amount above the capacity of the current level
    // counts as full too.
    const bool full = vault_ && vault_->Amount() >= vault_->Capacity().GetValueAtCurrentLevel();
    vaultFullIndicator->SetActive(full);
}

} // namespace Cretavale::Widgets
