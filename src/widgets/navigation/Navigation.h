#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "widgets/CreditChangeSubscription.h"

#include <array>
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
class Text;
class Toggle;
} // namespace engine::ui
namespace QuillGames::IncomeVault
{
class IIncomeVault;
}

namespace Cretavale::Widgets
{

class IMuseumIncome;
class TabsButtonColorSelector;

// The museum's bottom tabs; the value is also the index of the tab's screen and toggle.
enum class PanelType : int32_t
{
    STORE = 0,
    EXPEDITION = 1,
    MUSEUM = 2,
    RESEARCH = 3,
    LAB = 4,
};
inline constexpr int PanelCount = 5;

// The museum scene's bottom bar: each tab shows its screen and hides the others. A tab whose screen has not
// come to the museum yet is locked (its padlock shows and it takes no tap). One per scene.
class NavigationBar : public QuillGames::SceneSingleton<NavigationBar>
{
public:
    static constexpr const char* ShowTrigger = "Show";
    static constexpr const char* HideTrigger = "Hide";

    engine::Event<PanelType> OnChangeScreen;
    std::array<engine::GameObject*, PanelCount> screens{};
    std::array<engine::ui::Toggle*, PanelCount> toggles{};
    std::array<TabsButtonColorSelector*, PanelCount> tabColors{}; // bright on the shown tab
    engine::GameObject* bar = nullptr; // what SetVisible shows and hides; the own object when unset
    engine::Animator* animator = nullptr;

    // Shows screens[index] and hides every other one (all of them for an index out of range), then raises
    // OnChangeScreen(index).
    void OpenScreen(int index);
    // Switches the tab on and runs its listeners even when it was on already, then remembers it.
    void ToggleScreen(PanelType panel);
    PanelType GetCurrentScreen() const { return currentScreen; }
    void SetVisible(bool state);
    void PlayShowBarAnimation();
    void PlayHideBarAnimation();
    // The currency labels' "+": back to the museum's default view, the store tab, the bar shown.
    void OpenStoreThroughCurrencyUI();
    void LockButton() {}
    // The tab takes taps from now on (its screen has come to the museum); its padlock goes.
    void UnlockTab(PanelType panel);

    // Binds each toggle to its screen: a tap on a tab selects it (it cannot be unselected by a second tap).
    void BindToggles();

protected:
    void OnDestroy() override;

private:
    void OnToggleChanged(int index, bool isOn);

    PanelType currentScreen = PanelType::MUSEUM;
    bool switching_ = false;
};

// A text label whose number rolls linearly from the shown value to a new one over `rollingSeconds` of game time.
// The roll ends on the target exactly.
class NumberRollingAnimation : public engine::Behaviour
{
public:
    engine::ui::Text* text = nullptr; // the label on the same object when unset
    float rollingSeconds = 1;
    std::string textSuffix;

    void GoToValue(int value, const std::string& suffix = "", float overrideDuration = 0);
    void SetCurrentValue(float value) { currentValue = value; }
    float CurrentValue() const { return currentValue; }
    bool IsRolling() const { return roll_.IsRunning(); }
    int Target() const { return target_; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine ShowValueAlongTime(int value, float overrideDuration);
    void Write(int shown);

    float currentValue = 0;
    int target_ = 0;
    engine::Routine roll_;
};

// A currency's amount that rolls to every change of the ledger while it is enabled.
class CreditLabel : public engine::Behaviour
{
public:
    static const std::vector<std::string>& creditNames();

    std::string creditName = "SOFT";
    NumberRollingAnimation* numberRollingAnimation = nullptr;

    void OnCreditValueChanged(const std::string& cName);
    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine UpdateAtEndOfFrame();

    CreditChangeSubscription subscription_;
};

// The museum's income per minute, rolling to each change, with an indicator while the safe is full. Without a
// museum income (before the museum comes) it shows 0.
class IncomeLabel : public engine::Behaviour
{
public:
    NumberRollingAnimation* numberRollingAnimation = nullptr;
    engine::GameObject* vaultFullIndicator = nullptr;

    void UpdateText(int32_t income);
    void UpdateFullVaultIndicator();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> vault_;
    std::shared_ptr<IMuseumIncome> income_;
    engine::Subscription incomeSubscription_;
    uint64_t vaultListener_ = 0;
};

} // namespace Cretavale::Widgets
