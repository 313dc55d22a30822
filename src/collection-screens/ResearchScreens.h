#pragma once

#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinoUpgradeTypes.h"
#include "economy/game-credits/CreditAmount.h"
#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "screens/Modal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
} // namespace engine::ui
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}
namespace Cretavale::Widgets
{
class ButtonInteractivityToggle;
}

namespace Cretavale::CollectionScreens
{

class DnaResearchTimelinePanel;

// One unlocked dinosaur on the research screen: its DNA, the way to its next step and that step's icon; the glow
// and the badge while a step can be bought.
class DnaResearchDinoCard final : public engine::Behaviour
{
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Image* iconImage = nullptr; // the dinosaur's picture
    engine::ui::Text* incomeText = nullptr;
    engine::ui::Text* dnaText = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* nextStepText = nullptr; // the next step's name
    engine::GameObject* rewardEffect = nullptr;
    engine::GameObject* alertIcon = nullptr;

    void Setup(std::shared_ptr<Catalogue::DinossaurConfig> dino) { dino_ = std::move(dino); }
    // Throws std::logic_error without a dinosaur.
    void UpdateCard();
    void SetOnPressedAction(std::function<void(std::shared_ptr<Catalogue::DinossaurConfig>)> action);
    const std::shared_ptr<Catalogue::DinossaurConfig>& Dino() const { return dino_; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Catalogue::DinossaurConfig> dino_;
    HeldSprite icon_;
};

// The research tab: one card per unlocked dinosaur in catalogue order; a card opens the dinosaur's timeline.
class DnaResearchPanel final : public engine::Behaviour
{
public:
    static constexpr const char* ScreenName = "DnaResearchPanel";
    static constexpr float RowHeight = 440;

    engine::ui::RectTransform* cardsRoot = nullptr;
    std::function<DnaResearchDinoCard*(engine::GameObject& parent)> cardTemplate;
    DnaResearchTimelinePanel* timelinePanel = nullptr;
    std::vector<DnaResearchDinoCard*> cards;

    void SetDinoCards();
    void OnDnaResearchDinoCardPressed(std::shared_ptr<Catalogue::DinossaurConfig> dino);

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Subscription timelineClosed_;
};

// One step of a dinosaur's timeline: its threshold, its state (locked, to buy, bought), its price and the income
// it adds, and its description on a tap.
class DnaResearchTimelineCard final : public engine::Behaviour
{
public:
    engine::Event<Catalogue::UpgradeType> OnPurchaseFinished;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* thresholdText = nullptr;
    engine::ui::Image* barNode = nullptr;
    engine::ui::Text* stateText = nullptr;
    engine::ui::Button* purchaseButton = nullptr;
    engine::ui::Text* priceText = nullptr;
    engine::ui::Text* incomePreviewText = nullptr;
    engine::GameObject* tooltip = nullptr;
    engine::ui::Text* tooltipText = nullptr;

    void Setup(int32_t dinoId, std::string upgradeId);
    void UpdateCard();
    void ToggleTooltip();
    void OnPurchaseButtonPressed();
    // The confirmed purchase: the step is acquired, the results shown, the timeline told.
    void PurchaseConfirmed();
    const std::string& UpgradeId() const { return upgradeId_; }

protected:
    void OnDisable() override;

private:
    // After 0.2 s, any touch closes the open tooltip.
    engine::Routine CloseTooltipOnAnyTouch();

    int32_t dinoId_ = -1;
    std::string upgradeId_;
    engine::Routine tooltipRoutine_;
};

// A dinosaur's timeline: every step in order and the DNA slider along it.
class DnaResearchTimelinePanel final : public engine::Behaviour
{
public:
    static constexpr float RowHeight = 260;

    engine::Event<> OnPanelClosed;
    engine::ui::RectTransform* cardsRoot = nullptr;
    std::function<DnaResearchTimelineCard*(engine::GameObject& parent)> cardTemplate;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* incomeText = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* sliderHandleText = nullptr;
    std::vector<DnaResearchTimelineCard*> cards;

    void Show(std::shared_ptr<Catalogue::DinossaurConfig> dino);
    void Refresh();
    // The slider's value: 1 at the maximum, else (progress to the next step + steps below the DNA) / steps.
    static float SliderValue(int32_t dinoId);
    const std::shared_ptr<Catalogue::DinossaurConfig>& Dino() const { return dino_; }

protected:
    void OnDisable() override;

private:
    std::shared_ptr<Catalogue::DinossaurConfig> dino_;
    std::vector<engine::Subscription> purchases_;
};

// The popup that confirms a purchase (address "DnaResearchConfirmationModal"). Its parameters: the step's name key,
// its UpgradeType, its threshold, its price (CreditAmount) and its icon. Buy spends the price; when the balance is
// short the credits service offers its purchase popup and this one stays open with nothing bought.
class DnaResearchConfirmationModal final : public Modal
{
public:
    static constexpr const char* Address = "DnaResearchConfirmationModal";
    static constexpr const char* ScreenName = "DnaResearchConfirmationModal";

    engine::ui::Text* nameText = nullptr;
    engine::ui::Text* thresholdText = nullptr;
    engine::ui::Text* priceText = nullptr;
    engine::GameObject* itemRewardGroup = nullptr;

    void OpenModal(const Parameters& parameters) override;
    void OnBuyButtonPressed();
    void OnExitButtonPressed();
    const CreditAmount& Price() const { return price_; }

private:
    CreditAmount price_;
};

// What a purchase brought (address "RWD_ResearchSystemUpgradesModal"; parameters: the dinosaur's id, the upgrade's
// id): a pedestal's new income, or the look a pose or skin step unlocked, with the step's name and description.
class DinoUpgradeAcquisitionResultsModal final : public Modal
{
public:
    static constexpr const char* Address = "RWD_ResearchSystemUpgradesModal";
    static constexpr const char* ScreenName = "UpgradeAcquisitionResults";

    engine::Animator* animator = nullptr;
    engine::ui::Text* dinoNameText = nullptr;
    engine::ui::Text* upgradeNameText = nullptr;
    engine::ui::Text* descriptionText = nullptr;
    engine::ui::Text* incomeText = nullptr; // pedestals only

    void OpenModal(const Parameters& parameters) override;
    void OnOkButtonPressed();
};

// The research tab of the navigation bar: open once DNA research is (the player's level), locked before; checked
// when it shows and at every level-up.
class DnaResearchNavBarButton final : public engine::Behaviour
{
public:
    engine::ui::Toggle* toggle = nullptr;
    engine::GameObject* lockObject = nullptr;
    engine::ui::Text* lockText = nullptr;
    Widgets::ButtonInteractivityToggle* interactivity = nullptr; // the tab's look

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription levelUp_;
};

// The research badge: hidden while DNA research is closed; shown while the unlock flag "ShouldShowDnaResearchAlert"
// is 1 (set by the level-up that opens research), else while an unlocked dinosaur has a step to buy. Checked when it
// shows, on every change of DNA, every acquired upgrade and every level-up.
class DnaResearchAlert final : public engine::Behaviour
{
public:
    engine::ui::Image* image = nullptr; // the badge; the own object's image when unset

    void CheckAlert();
    // The player has seen the research: the unlock flag goes, the badge is checked again.
    void DisableUnlockAlert();
    void SetAlert(bool enable);
    bool Shown() const { return shown_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool shown_ = false;
    engine::Subscription dna_;
    engine::Subscription upgrade_;
    engine::Subscription levelUp_;
};

// A price as the research screens write it: "120 SOFT".
std::string CreditAmountText(const CreditAmount& amount);
// Buys a dinosaur's step whose price is paid and shows what it brought; the step's kind, none when there is no
// such step.
std::optional<Catalogue::UpgradeType> PurchaseDnaResearchStep(int32_t dinoId, const std::string& upgradeId);

// Opens the confirmation popup for a dinosaur's step; `positiveCallback` runs once the price is spent.
void ShowDnaResearchConfirmationModal(int32_t dinoId, const std::string& upgradeId,
                                      std::function<void()> positiveCallback);
void RegisterDnaResearchConfirmationModal();
void ShowUpgradeAcquisitionResultsModal(int32_t dinoId, const std::string& upgradeId);
void RegisterUpgradeAcquisitionResultsModal();
// The research tab of the museum's bar on the dinosaur's timeline.
void OpenDnaResearchTimelinePanel(std::shared_ptr<Catalogue::DinossaurConfig> dino);
// The research screen with its timeline, under `parent` (a tab screen of the museum).
DnaResearchPanel* BuildDnaResearchScreen(engine::GameObject& parent, engine::Vector2 size);

} // namespace Cretavale::CollectionScreens
