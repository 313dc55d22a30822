#pragma once

#include "audio/AudioManager.h"
#include "economy/game-credits/CreditAmount.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "screens/Modal.h"
#include "widgets/store/StorePricing.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale::Widgets
{

class CurrencyModal;
class NavigationBar;

// The store: its packs priced from the store balance and the museum's income, and the currency purchase modal
// that every shortfall of soft or research currency opens (it listens to the credits service's request).
class StoreService
{
public:
    // The name the store screen reports to the screen tracker; a pack bought there opens the plain modal.
    static constexpr const char* StoreScreenName = "Store";

    explicit StoreService(std::shared_ptr<CreditsService> credits);
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    // The museum's income per minute; 0 until the museum registers its income (then the packs use the floor).
    static int32_t CurrentIncome();
    std::vector<StorePack> SoftPacks() const;
    std::vector<StorePack> ResearchPacks() const;

    // Opens the currency purchase modal for a request (no modal service: logged and dropped).
    static void OpenPurchaseModal(const CreditsService::CurrencyPurchaseRequest& request);

private:
    std::shared_ptr<CreditsService> credits_;
    engine::Subscription requests_;
};

// The start's row: the store over the credits service, registered as StoreService.
engine::Task<void> StartStore();

// One pack's button: the amount it gives, its price tag, and a press that opens the purchase modal.
class CurrencyPurchaseButton : public engine::Behaviour
{
public:
    engine::ui::Text* amountText = nullptr;
    CurrencyModal* priceModal = nullptr;
    engine::ui::Image* currencyImage = nullptr;
    std::string creditPlacement;
    CreditAmount creditToPurchase;
    CreditAmount price;

    void SetupButton(const CreditAmount& credit, const CreditAmount& cost, const std::string& placement);
    void BuyPressed();
};

// The store tab: a section of soft packs and one of research packs, set up each time it shows.
class StorePanel : public engine::Behaviour
{
public:
    StoreBalanceData storeBalanceData;
    std::vector<CurrencyPurchaseButton*> softCurrencyButtons;
    std::vector<CurrencyPurchaseButton*> museumCurrencyButtons;

    void SetupStore();

protected:
    void OnEnable() override;
};

// Converts hard currency into an amount of soft or research currency. Parameters: the CreditAmount to obtain,
// the hard-currency price (int32_t; 0 or less: the converter's price) and whether it is the not-enough form.
// A purchase is paid once: the buy button is off from the first successful press until the modal closes 2 s
// later, and a press that cannot pay changes nothing and says why.
class CurrencyPurchaseModal : public Modal
{
public:
    static constexpr const char* Address = "CurrencyPurchaseModal";
    static constexpr float CloseDelaySeconds = 2;
    static constexpr int32_t UnknownCurrencyPrice = 999;

    engine::ui::Text* title = nullptr;
    engine::ui::Image* currencyToBuyImage = nullptr;
    engine::ui::Text* currencyText = nullptr;
    engine::ui::Text* buyButtonText = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Text* messageText = nullptr; // why a purchase cannot be paid
    engine::Color notEnoughHCColor{1, 0.35f, 0.3f, 1};
    engine::Color enableHCColor{1, 1, 1, 1};
    AudioClipPtr openModalClip;
    AudioClipPtr getCurrencyClip;

    CreditAmount creditAmount;
    int32_t hcNeeded = 0;

    void OpenModal(const Parameters& parameters) override;
    void OnBuyButtonPressed();
    void OnExitButtonPressed();
    bool IsClosing() const { return closing_; }

    // The hard-currency price of an amount when none is given.
    static int32_t ConverterPrice(const CreditAmount& amount);

protected:
    void OnDisable() override;

private:
    engine::Routine DelayedClose();
    void ShowShortfall();

    bool paid_ = false;
    bool closing_ = false;
    engine::Routine pendingClose_;
};

// Registers the modal's object template (the catalogue names it "CurrencyPurchaseModal").
void RegisterCurrencyPurchaseModal();

// What AddMuseumShell builds on a screen's canvas.
struct MuseumShell
{
    NavigationBar* bar = nullptr;
    StorePanel* store = nullptr;
    engine::GameObject* labels = nullptr;
};
// The museum's shell: the currency labels and the income at the top (each currency's "+" opens the store), the
// screens, and the navigation bar at the bottom.
MuseumShell AddMuseumShell(engine::GameObject& canvas);

} // namespace Cretavale::Widgets
