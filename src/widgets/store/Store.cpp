/*
 * Prices the store's packs, sells soft and research currency for hard currency through a modal,
 * and builds the widget tree of the museum's shell. A press on a pack ends in a request from the
 * credits service; StoreService is subscribed to it and opens the modal with the amount, price and
 * form as positional parameters. The modal spends the hard currency, adds the bought credits and
 * closes itself after a delay. Services are looked up at the moment of use, so the order in which
 * they are registered matters only to StartStore, which needs the credits service first.
 */
#include "widgets/store/Store.h"

#include "back-key/BackKeyComponents.h"
#include "balance/GameBalanceManager.h"
#include "economy/game-credits/CreditConverter.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"
#include "widgets/ResourceFeedback.h"
#include "widgets/WidgetTexts.h"
#include "widgets/collection/CollectionWidgets.h"
#include "widgets/navigation/Navigation.h"

#include <stdexcept>

namespace Cretavale::Widgets
{

using engine::Color;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using PopupLook::Localize;
using PopupLook::LocalizedLabel;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "Store";
constexpr const char* OpenModalClipPath = "Audio/OpenModal";
constexpr const char* GetCurrencyClipPath = "Audio/GetCurrency";

const Color BarColour{0.18f, 0.14f, 0.10f, 1};
const Color TabColour{0.30f, 0.24f, 0.17f, 1};
const Color StripColour{0.12f, 0.09f, 0.06f, 0.85f};

// Null when there is no credits service, so callers must cope with a missing sprite: the buttons
// and the modal keep the sprite they had, IconImage draws a plain block.
std::shared_ptr<engine::ui::Sprite> Icon(const std::string& currency)
{
    auto credits = GameServices::GetService<CreditsService>();
    return credits ? credits->GetCreditSprite(currency) : nullptr;
}

engine::ui::Image* IconImage(engine::GameObject& parent, const std::string& name, const std::string& currency,
                             Vector2 size, Vector2 position)
{
    // Without a sprite the image keeps its size and place but turns amber, so the layout around it
    // does not shift.
    auto sprite = Icon(currency);
    return UiBuilder::CreateImage(parent, name, size, sprite ? Color::White() : PopupLook::Amber, sprite, position);
}
} // namespace

// ---- StoreService ----

StoreService::StoreService(std::shared_ptr<CreditsService> credits) : credits_(std::move(credits))
{
    // A null credits service is accepted: the object can still price packs but hears no requests.
    // The handler captures nothing, since OpenPurchaseModal is static, so it holds no pointer to
    // this object.
    if (credits_)
        requests_ = credits_->CurrencyPurchaseModalRequested().Subscribe(
            [](const CreditsService::CurrencyPurchaseRequest& request) { OpenPurchaseModal(request); });
}

// Static, so StorePanel can price its packs without looking up a StoreService. The income is read
// afresh on each call, so packs priced at different moments may differ.
int32_t StoreService::CurrentIncome()
{
    auto income = GameServices::GetService<IMuseumIncome>();
    return income ? income->CurrentIncome() : 0;
}

// Nothing is cached. StorePanel::SetupStore prices from the same three inputs; keep the two in
// step, or the "+" on a currency label would offer a pack at another price than the store tab.
std::vector<StorePack> StoreService::SoftPacks() const
{
    return StorePricing::SoftPacks(GameBalanceManager::Store(), CurrentIncome(), StorePricing::IncomeFloor());
}

// Research packs depend on the balance alone; the museum's income does not move them.
std::vector<StorePack> StoreService::ResearchPacks() const
{
    return StorePricing::ResearchPacks(GameBalanceManager::Store());
}

void StoreService::OpenPurchaseModal(const CreditsService::CurrencyPurchaseRequest& request)
{
    auto modals = GameServices::GetService<ModalService>();
    if (!modals)
    {
        engine::Log::Error("The currency purchase modal cannot open: there is no modal service", Channel);
        return;
    }
    // The three values are positional, and OpenModal reads them by index and exact type:
    // CreditAmount, int32_t, bool. A changed order or type raises no error there, it just leaves
    // the default in place. A price stored as int64_t, for instance, would be ignored and the
    // converter's price charged.
    modals->LoadAndOpenModal<CurrencyPurchaseModal>(
        CurrencyPurchaseModal::Address, true, request.onPurchaseCallback, nullptr, nullptr,
        {std::any(request.creditAmount), std::any(request.hardCurrencyPrice),
         std::any(request.isNotEnoughCurrencyModal)});
}

// Run it after the credits service is registered; otherwise it throws and no StoreService exists.
// The co_return makes this a coroutine although it awaits nothing, so the exception travels
// through the task's promise.
engine::Task<void> StartStore()
{
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
        throw std::logic_error("the store needs the credits service, and none is registered");
    // Constructing the service also subscribes it, so purchase requests are answered from here on.
    GameServices::RegisterService<StoreService>(std::make_shared<StoreService>(std::move(credits)));
    co_return;
}

// ---- CurrencyPurchaseButton ----

void CurrencyPurchaseButton::SetupButton(const CreditAmount& credit, const CreditAmount& cost,
                                         const std::string& placement)
{
    // BuyPressed reads these fields, so a press sells whatever was set up last. They are stored
    // before the widgets are touched, and each widget is optional.
    creditToPurchase = credit;
    price = cost;
    creditPlacement = placement;
    if (amountText)
        amountText->SetText(std::to_string(credit.Amount));
    if (currencyImage)
        if (auto sprite = Icon(credit.Name))
            currencyImage->SetSprite(sprite);
    if (priceModal)
        priceModal->SetupCreditInfo(cost, true);
}

void CurrencyPurchaseButton::BuyPressed()
{
    // A currency that hard currency cannot buy is dropped silently, before any service is looked
    // up.
    if (!CreditsService::IsPurchasableWithHardCurrency(creditToPurchase.Name))
        return;
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
    {
        engine::Log::Error("A store pack cannot be bought: there is no credits service", Channel);
        return;
    }
    const auto& screen = ScreenStateController::Instance()->GetCurrentScreen();
    // The current screen may be unset, hence the test before the dereference; an unset screen
    // counts as being outside the store.
    const bool fromStore = screen && *screen == StoreService::StoreScreenName;
    // Nothing is spent here. The button's own price goes along, so the modal charges what the tag
    // shows as long as it is above 0. In the store the last argument is false and the modal
    // carries the buying title; anywhere else it is true and the title says the player is short.
    credits->ShowCurrencyPurchaseModal(creditToPurchase, price.Amount, nullptr, !fromStore);
}

// ---- StorePanel ----

void StorePanel::OnEnable()
{
    // Prices are worked out on enabling only: income that grows while the tab is open shows the
    // next time it is opened.
    SetupStore();
    // BuyPressed compares the current screen with this same name, so the plain form of the modal
    // depends on this report.
    ScreenStateController::Instance()->ChangeScreen(StoreService::StoreScreenName);
}

void StorePanel::SetupStore()
{
    // Both sections are priced from this one copy of the balance, so they cannot disagree within a
    // setup.
    storeBalanceData = GameBalanceManager::Store();
    const auto soft =
        StorePricing::SoftPacks(storeBalanceData, StoreService::CurrentIncome(), StorePricing::IncomeFloor());
    const auto research = StorePricing::ResearchPacks(storeBalanceData);
    auto setup = [](const std::vector<CurrencyPurchaseButton*>& buttons, const std::vector<StorePack>& packs)
    {
        // The loop runs over the buttons, not the packs. With 3 buttons and 2 packs the button at
        // index 2 is hidden; with 3 buttons and 5 packs the last 2 packs have no button and do not
        // show.
        for (size_t j = 0; j < buttons.size(); ++j)
        {
            // An empty slot is skipped without shifting the rest: button j always stands for pack
            // j.
            if (!buttons[j])
                continue;
            // A button past the balance's packs has nothing to sell.
            buttons[j]->gameObject().SetActive(j < packs.size());
            if (j < packs.size())
                buttons[j]->SetupButton(packs[j].credit, packs[j].price, CreditsPlacements::STORE);
        }
    };
    setup(softCurrencyButtons, soft);
    setup(museumCurrencyButtons, research);
}

// ---- CurrencyPurchaseModal ----

int32_t CurrencyPurchaseModal::ConverterPrice(const CreditAmount& amount)
{
    // The amount is what the player receives, and the result is what it costs in hard currency.
    // Soft and research currency have separate conversions.
    if (amount.Name == CreditsNames::SC)
        return CreditConverter::Instance()->GetHCToSCConvertCost(amount.Amount);
    if (amount.Name == CreditsNames::MC)
        return CreditConverter::Instance()->GetHCToRCConvertCost(amount.Amount);
    // Any other name lands here, the empty one included. An amount without a name still cannot be
    // bought, because OpenModal and OnBuyButtonPressed both refuse it whatever the price.
    return UnknownCurrencyPrice;
}

void CurrencyPurchaseModal::OpenModal(const Parameters& parameters)
{
    // Defaults come first and each parameter may replace its own. The pointer form of any_cast
    // gives null instead of throwing, so a missing or wrongly typed parameter leaves the default:
    // an unnamed amount, price 0, the not-enough form.
    creditAmount = CreditAmount();
    int32_t price = 0;
    bool notEnough = true;
    if (!parameters.empty())
        if (auto* amount = std::any_cast<CreditAmount>(&parameters[0]))
            creditAmount = *amount;
    if (parameters.size() > 1)
        if (auto* given = std::any_cast<int32_t>(&parameters[1]))
            price = *given;
    if (parameters.size() > 2)
        if (auto* form = std::any_cast<bool>(&parameters[2]))
            notEnough = *form;
    // The modal still opens after this error: the buy button stays off for want of a name, and the
    // close button works.
    if (creditAmount.Name.empty())
        engine::Log::Error("The currency purchase modal was opened without an amount", Channel);

    // A modal can be opened again while the delayed close of its last purchase is pending; left
    // running, that close would shut the new showing. The two flags are cleared for the same
    // reason, as they block buying and closing.
    pendingClose_.Stop();
    pendingClose_ = engine::Routine();
    paid_ = false;
    closing_ = false;
    // A given price of 50 is charged as 50. A price of 0 or less asks the converter, which for an
    // unknown currency yields 999.
    hcNeeded = price > 0 ? price : ConverterPrice(creditAmount);

    if (title)
        title->SetText(notEnough ? LocalizedText("PopupNotEnoughTitleLocaleKey", "Not enough")
                                 : LocalizedText("PopupCurrencyPurchaseTitleLocaleKey", "Buy currency"));
    if (currencyText)
        currencyText->SetText(std::to_string(creditAmount.Amount));
    if (buyButtonText)
        buyButtonText->SetText(std::to_string(hcNeeded));
    if (currencyToBuyImage)
        if (auto sprite = Icon(creditAmount.Name))
            currencyToBuyImage->SetSprite(sprite);

    auto credits = GameServices::GetService<CreditsService>();
    // Judged once per opening. The balance is not watched afterwards, so the button does not
    // follow later gains or losses; TrySpendCredit has the last word when it is pressed.
    const bool affordable =
        credits && !creditAmount.Name.empty() && credits->HasEnoughCredit(CreditsNames::HC, hcNeeded);
    if (buyButton)
        buyButton->SetInteractable(affordable);
    if (buyButtonText)
        buyButtonText->SetColor(affordable ? enableHCColor : notEnoughHCColor);
    if (closeButton)
        closeButton->SetInteractable(true);
    // An earlier showing may have left the message visible, so it is hidden first and
    // ShowShortfall brings it back only when needed.
    if (messageText)
        messageText->gameObject().SetActive(false);
    if (!affordable)
        ShowShortfall();
    gameObject().SetActive(true);
    AudioManager::PlaySFX(openModalClip, 1);
    // Pairs with ReturnToLastScreen in OnExitButtonPressed: one change for each opening, one
    // return for each close.
    ScreenStateController::Instance()->ChangeScreen(Address);
}

// Serves both the opening of an unaffordable modal and a spend that failed. It relies on hcNeeded
// being set already.
void CurrencyPurchaseModal::ShowShortfall()
{
    if (!messageText)
        return;
    auto credits = GameServices::GetService<CreditsService>();
    // Without a credits service the balance is unknown, so the whole price counts as missing.
    const int32_t missing = credits ? credits->GetAmountMissingToMakePurchase(CreditsNames::HC, hcNeeded) : hcNeeded;
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    // With a price of 80 and 50 reported missing the message says 50. If 0 or less is reported, as
    // can happen when the amount has no name but the balance suffices, it falls back to the full
    // 80 and never asks for 0 gems.
    const std::string count = std::to_string(missing > 0 ? missing : hcNeeded);
    // The English sentence stands in when there is no localization service or it lacks the key, so
    // the player is told the number either way.
    std::string text = localization && localization->ContainsKey("CurrencyPurchaseMissingHard")
                           ? localization->GetAndFormat("CurrencyPurchaseMissingHard", {count})
                           : "You need " + count + " more gems";
    messageText->SetText(std::move(text));
    messageText->gameObject().SetActive(true);
}

// The order is spend, mark as paid, add the credits, show the effects, call back, then schedule
// the close. Each step relies on the ones before it, and a failed spend leaves before any of them.
void CurrencyPurchaseModal::OnBuyButtonPressed()
{
    // Once: after a purchase the button stays off until the modal has closed.
    if (paid_ || closing_ || (buyButton && !buyButton->interactable()))
        return;
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits || creditAmount.Name.empty())
        return;
    // The balance may have changed since the modal opened, so an enabled button is no proof of
    // funds; this result decides.
    if (!credits->TrySpendCredit(CreditsNames::HC, hcNeeded, CreditsPlacements::CREDIT_PURCHASE_COST, false))
    {
        // Nothing was paid: the famous visitor comes back sooner, a way to earn gems (when the museum has it).
        if (auto famous = GameServices::GetService<IFamousVisitorCooldown>())
            famous->ResetCooldown();
        // Brings the button to the look OpenModal gives an unaffordable purchase. paid_ stays
        // false, yet the disabled button blocks further presses until the modal is opened again.
        if (buyButton)
            buyButton->SetInteractable(false);
        if (buyButtonText)
            buyButtonText->SetColor(notEnoughHCColor);
        ShowShortfall();
        return;
    }
    // Set before the credits are added and the callback runs, so a press that arrives from inside
    // either of them is refused and cannot charge twice.
    paid_ = true;
    if (buyButton)
        buyButton->SetInteractable(false);
    credits->AddCredits(creditAmount.Name, creditAmount.Amount, CreditsPlacements::CREDIT_PURCHASE_RESULT);
    AudioManager::PlaySFX(getCurrencyClip, 1);
    // Purely visual: a missing feedback service or rectangle skips the flying icons and leaves the
    // purchase as it is.
    if (auto feedback = GameServices::GetService<IResourceFeedbackService>())
        if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
        {
            const Vector2 at = rect->position();
            // Anything that is not soft currency uses the museum currency's icon, so a third
            // purchasable currency would need its own case here.
            feedback->ShowFeedback({at.x, at.y, 0}, creditAmount.Name == CreditsNames::SC ? "hud_sc" : "hud_mc", "");
        }
    // Runs once the credits are in, so whoever asked for the purchase can spend them in the
    // callback.
    ConfirmCallback1();
    // The routine is kept so that a manual close, a reopening or a disable can stop it.
    pendingClose_ = StartRoutine(DelayedClose());
}

// Takes the same path as the close button, which stays usable during the delay; whichever comes
// first closes the modal and closing_ stops the other.
engine::Routine CurrencyPurchaseModal::DelayedClose()
{
    co_await engine::Delay(CloseDelaySeconds);
    OnExitButtonPressed();
}

void CurrencyPurchaseModal::OnExitButtonPressed()
{
    // A second pass would call ReturnToLastScreen again and take the screen tracker back one
    // screen too many.
    if (closing_)
        return;
    // Set before ClosePopup, so a repeated call during the closing is already refused.
    closing_ = true;
    pendingClose_.Stop();
    pendingClose_ = engine::Routine();
    if (buyButton)
        buyButton->SetInteractable(false);
    ClosePopup();
    ScreenStateController::Instance()->ReturnToLastScreen();
}

// Covers a modal switched off by some other route: no late close reaches it. paid_ and closing_
// keep their values here and are reset by OpenModal.
void CurrencyPurchaseModal::OnDisable()
{
    pendingClose_.Stop();
    pendingClose_ = engine::Routine();
}

void RegisterCurrencyPurchaseModal()
{
    using namespace PopupLook;
    // Only the builder is stored here; the widgets, clips and handlers are made when it runs. The
    // address is the one OpenPurchaseModal asks for, so the two must stay the same constant.
    engine::Prefabs::Register(
        CurrencyPurchaseModal::Address,
        [](engine::GameObject* parent)
        {
            auto* root = CreateRoot(parent, CurrencyPurchaseModal::Address);
            auto& card = CreateCard(*root, {860, 900});
            auto* modal = root->AddComponent<CurrencyPurchaseModal>();
            modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
            modal->getCurrencyClip = AudioManager::LoadClip(GetCurrencyClipPath);
            modal->title = CreateLabel(card, "Title", "", 60, {780, 110}, {0, 350}, Clay);
            LocalizedLabel(card, "Offer", TextKey("CurrencyPurchaseOffer"), 40, {780, 80}, {0, 240});
            // The sprite, like the empty title, amount and price texts, is filled in by OpenModal.
            modal->currencyToBuyImage =
                UiBuilder::CreateImage(card, "CurrencyImage", {140, 140}, Color::White(), nullptr, {-150, 100});
            modal->currencyText = CreateLabel(card, "CurrencyText", "", 64, {360, 120}, {110, 100}, Moss);
            modal->messageText = CreateLabel(card, "Message", "", 36, {780, 90}, {0, -40}, Clay);
            // The handler holds a plain pointer to the modal, which is a component on the root
            // that this button hangs under, so the two belong to one tree.
            modal->buyButton = CreateButton(card, "BuyButton", "", Moss, [modal] { modal->OnBuyButtonPressed(); },
                                            {480, 140}, {0, -190});
            modal->buyButtonText = ButtonLabel(*modal->buyButton);
            if (modal->buyButtonText)
            {
                // The price sits beside the gem icon.
                auto* rect = modal->buyButtonText->gameObject().GetComponent<engine::ui::RectTransform>();
                rect->anchoredPosition = Vector2{50, 0};
            }
            // At 80 wide and centred on -110 the icon covers -150 to -70, clear of the button's
            // left edge at -240 and left of the price, which is centred on 50.
            IconImage(modal->buyButton->gameObject(), "HardIcon", CreditsNames::HC, {80, 80}, {-110, 0});
            modal->closeButton = CreateButton(card, "CloseButton", "", Clay, [modal] { modal->OnExitButtonPressed(); },
                                              {340, 100}, {0, -350});
            if (auto* label = ButtonLabel(*modal->closeButton))
                Localize(*label, TextKey("CurrencyPurchaseClose"));
            // Ties the back key to the close button, so it leaves through OnExitButtonPressed and
            // the screen tracker is restored as well.
            modal->closeButton->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
            // Activated last, when the modal's fields and handlers are all assigned.
            root->SetActive(true);
            return root;
        });
}

// ---- the museum's shell ----

namespace
{
// A currency's label at the top: icon, rolling amount and "+".
void AddCreditLabel(engine::GameObject& strip, const std::string& currency, float x, NavigationBar* bar)
{
    auto* holder = UiBuilder::CreateRect(strip, currency + "Label", {320, 80}, {x, 0});
    IconImage(holder->gameObject(), "Icon", currency, {64, 64}, {-120, 0});
    auto* amount = PopupLook::CreateLabel(holder->gameObject(), "Amount", "0", 44, {180, 70}, {0, 0}, PopupLook::Paper);
    // The credit label works through this rolling animation, which in turn holds the text; the
    // link between the two is made below.
    auto* rolling = amount->gameObject().AddComponent<NumberRollingAnimation>();
    rolling->text = amount;
    auto* label = amount->gameObject().AddComponent<CreditLabel>();
    label->creditName = currency;
    // The flying icons of this currency land here.
    auto* sink = holder->gameObject().AddComponent<ResourceFeedbackSink>();
    // The id and the group must name the same currency. Whatever is neither soft nor hard falls to
    // the museum currency in both.
    sink->id = currency == CreditsNames::SC   ? ResourceFeedbackSinkId::HUD_SC_HOLDER
               : currency == CreditsNames::HC ? ResourceFeedbackSinkId::HUD_HC_HOLDER
                                              : ResourceFeedbackSinkId::HUD_MC_HOLDER;
    sink->group = currency == CreditsNames::SC   ? ResourceFeedbackGroup::SOFT_CURRENCY
                  : currency == CreditsNames::HC ? ResourceFeedbackGroup::HARD_CURRENCY
                                                 : ResourceFeedbackGroup::MUSEUM_CURRENCY;
    label->numberRollingAnimation = rolling;
    // The press may come long after the label was built, so the handler keeps a handle and asks it
    // each time. A null result, from a null bar or one that is gone, leads to the purchase modal
    // instead of the store tab.
    engine::Handle<NavigationBar> handle(bar);
    PopupLook::CreateButton(holder->gameObject(), "PlusButton", "+", PopupLook::Moss,
                            [handle, currency]
                            {
                                if (auto* navigation = handle.Get())
                                {
                                    navigation->OpenStoreThroughCurrencyUI();
                                    return;
                                }
                                // No store tab on this screen: the purchase modal with the store's first pack of the
                                // currency.
                                auto store = GameServices::GetService<StoreService>();
                                if (!store)
                                    return;
                                // Every currency but the museum's gets the soft packs here, the
                                // hard one too. The check on the label's own currency below is
                                // what decides whether such a pack may be offered.
                                auto packs = currency == CreditsNames::MC ? store->ResearchPacks() : store->SoftPacks();
                                if (packs.empty() || !CreditsService::IsPurchasableWithHardCurrency(currency))
                                    return;
                                // The false picks the plain form: the player asked to buy and did
                                // not fall short of a price.
                                if (auto credits = GameServices::GetService<CreditsService>())
                                    credits->ShowCurrencyPurchaseModal(packs.front().credit, packs.front().price.Amount,
                                                                       nullptr, false);
                            },
                            {70, 70}, {125, 0});
}

CurrencyPurchaseButton* AddPackButton(engine::GameObject& row, const std::string& name, float x)
{
    using namespace PopupLook;
    // Made without a press handler because the component that handles the press is added to this
    // very card; the listener follows once it exists.
    auto* card = CreateButton(row, name, "", Paper, nullptr, {300, 360}, {x, 0});
    // The card shows its amount and price in texts of its own, so the button's built-in label is
    // switched off.
    if (auto* label = ButtonLabel(*card))
        label->gameObject().SetActive(false);
    auto* button = card->gameObject().AddComponent<CurrencyPurchaseButton>();
    card->onClick.AddListener([button] { button->BuyPressed(); });
    button->currencyImage =
        UiBuilder::CreateImage(card->gameObject(), "Icon", {120, 120}, Color::White(), nullptr, {0, 90});
    button->amountText = CreateLabel(card->gameObject(), "Amount", "", 48, {280, 70}, {0, -10}, Ink);
    auto* tag = UiBuilder::CreateImage(card->gameObject(), "Price", {240, 80}, Moss, nullptr, {0, -120});
    auto* price = tag->gameObject().AddComponent<CurrencyModal>();
    // The icon is fixed, as packs are paid in hard currency; only the number changes with
    // SetupButton.
    price->currencyImage = IconImage(tag->gameObject(), "Icon", CreditsNames::HC, {56, 56}, {-70, 0});
    price->currencyText = CreateLabel(tag->gameObject(), "Amount", "", 40, {150, 70}, {30, 0}, Paper);
    price->notEnoughCurrencyColor = {1, 0.55f, 0.5f, 1};
    button->priceModal = price;
    return button;
}

// The buttons come back from left to right, and StorePanel matches them to packs by that index.
std::vector<CurrencyPurchaseButton*> AddSection(engine::GameObject& screen, const std::string& name,
                                                const char* titleKey, float y, size_t count)
{
    auto* section = UiBuilder::CreateRect(screen, name, {1040, 480}, {0, y});
    LocalizedLabel(section->gameObject(), "Title", titleKey, 48, {1000, 70}, {0, 225}, PopupLook::Paper);
    std::vector<CurrencyPurchaseButton*> buttons;
    const float spacing = 330;
    // Centres the row on the section. For 3 packs the first sits at -330 * 2 / 2 = -330, giving
    // -330, 0 and 330; for 2 it is -165 and 165. Three cards of 300 reach 480 to either side,
    // inside the section's 520; a fourth would overhang. With a count of 0 the loop does not run
    // and the list is empty.
    const float first = -spacing * static_cast<float>(count - 1) / 2.0f;
    for (size_t j = 0; j < count; ++j)
        buttons.push_back(
            AddPackButton(section->gameObject(), "Pack" + std::to_string(j), first + spacing * static_cast<float>(j)));
    return buttons;
}

void AddTab(NavigationBar& bar, engine::GameObject& strip, PanelType panel, const char* name, const char* key, float x,
            bool available)
{
    // The panel's value is the index into the bar's toggles, tabColors and screens, so a new
    // PanelType must fit all three.
    const int index = static_cast<int>(panel);
    auto* background = UiBuilder::CreateImage(strip, name, {200, 150}, TabColour, nullptr, {x, 0});
    auto* toggle = background->gameObject().AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(background);
    auto* mark =
        UiBuilder::CreateImage(background->gameObject(), "Selected", {180, 10}, PopupLook::Amber, nullptr, {0, 62});
    toggle->SetGraphic(mark);
    auto* label = LocalizedLabel(background->gameObject(), "Label", key, 30, {196, 60}, {0, -20}, PopupLook::Paper);
    auto* colour = background->gameObject().AddComponent<TabsButtonColorSelector>();
    colour->tabButtonImage = background;
    colour->activeColor = {0.45f, 0.36f, 0.25f, 1};
    // The same colour the background was created with, so an unselected tab looks right before any
    // selection is made.
    colour->inactiveColor = TabColour;
    bar.toggles[static_cast<size_t>(index)] = toggle;
    bar.tabColors[static_cast<size_t>(index)] = colour;
    // A tab whose screen has not come to the museum yet is locked.
    auto* state = background->gameObject().AddComponent<ButtonInteractivityToggle>();
    state->buttonImage = nullptr;
    state->textGraphic = label;
    auto* padlock =
        PopupLook::CreateLabel(background->gameObject(), "Locked", "", 26, {196, 40}, {0, 30}, PopupLook::Amber);
    Localize(*padlock, TextKey("NavLocked"));
    // Kept in the tree for an available tab too, only hidden.
    padlock->gameObject().SetActive(!available);
    toggle->SetInteractable(available);
    state->SetButtonInteractivityState(available);
    toggle->SetInteractable(available);
}
} // namespace

MuseumShell AddMuseumShell(engine::GameObject& canvas)
{
    MuseumShell shell;
    auto* root = engine::GameObject::Create("MuseumShell", &canvas);
    // Built while inactive so that no component is enabled half assigned. The store panel, for
    // one, would otherwise be enabled with empty button lists and report the store as the current
    // screen.
    root->SetActive(false);
    root->AddComponent<engine::ui::RectTransform>()->Stretch();

    // The screens, between the labels and the bar.
    auto* screens = UiBuilder::CreateRect(*root, "Screens", {1080, 1640}, {0, -10});
    auto* storeScreen =
        UiBuilder::CreateImage(screens->gameObject(), "StoreScreen", {1080, 1640}, {0.22f, 0.17f, 0.12f, 1});
    LocalizedLabel(storeScreen->gameObject(), "Title", TextKey("StoreTitle"), 72, {1000, 110}, {0, 720},
                   PopupLook::Amber);
    // The pack counts at this moment fix how many buttons exist. SetupStore can later hide surplus
    // buttons but adds none.
    auto store = GameBalanceManager::Store();
    auto* panel = storeScreen->gameObject().AddComponent<StorePanel>();
    panel->softCurrencyButtons = AddSection(storeScreen->gameObject(), "SoftSection", TextKey("StoreSoftSection"), 360,
                                            store.SoftCurrencyPackCount());
    panel->museumCurrencyButtons = AddSection(storeScreen->gameObject(), "ResearchSection",
                                              TextKey("StoreResearchSection"), -200, store.MuseumCurrencyPackCount());
    // Must happen before the root is activated at the end; otherwise that would enable StorePanel
    // and set the current screen to the store at startup.
    storeScreen->gameObject().SetActive(false);
    shell.store = panel;
    auto* museumScreen = UiBuilder::CreateRect(screens->gameObject(), "MuseumScreen", {1080, 1640});

    // The bar.
    auto* barStrip = UiBuilder::CreateImage(*root, "NavigationBar", {1080, 170}, BarColour, nullptr, {0, -875});
    auto* bar = barStrip->gameObject().AddComponent<NavigationBar>();
    bar->bar = &barStrip->gameObject();
    // Only these two slots are filled here, and they match the two tabs created as available
    // below. Unlocking another tab needs its screen set as well.
    bar->screens[static_cast<size_t>(PanelType::STORE)] = &storeScreen->gameObject();
    bar->screens[static_cast<size_t>(PanelType::MUSEUM)] = &museumScreen->gameObject();
    auto* animator = barStrip->gameObject().AddComponent<engine::Animator>();
    auto* barRect = barStrip->gameObject().GetComponent<engine::ui::RectTransform>();
    // Makes a trigger handler that moves the bar to a given y in a quarter of a second. Only y is
    // written and the start is read from the bar, so a hide that comes halfway through a show goes
    // on from where the bar is.
    auto slide = [barRect](float y)
    {
        return [barRect, y](engine::GameObject&)
        {
            engine::Tweens::To([barRect]() -> float { return barRect->anchoredPosition.y; },
                               [barRect](float value)
                               {
                                   Vector2 at = barRect->anchoredPosition;
                                   at.y = value;
                                   barRect->anchoredPosition = at;
                               },
                               y, 0.25f)
                .SetTarget(barRect);
        };
    };
    animator->AddTrigger(NavigationBar::ShowTrigger, slide(-875));
    // The bar is 170 tall, so at -875 it covers -960 to -790. Moved to -1060 its top is at -975,
    // just below where its bottom was.
    animator->AddTrigger(NavigationBar::HideTrigger, slide(-1060));
    bar->animator = animator;
    // Tabs are 200 wide and 215 apart, which leaves gaps of 15; the outer two reach 530 to either
    // side of a bar that reaches 540.
    AddTab(*bar, barStrip->gameObject(), PanelType::STORE, "StoreTab", TextKey("NavStore"), -430, true);
    AddTab(*bar, barStrip->gameObject(), PanelType::EXPEDITION, "ExpeditionTab", TextKey("NavExpeditions"), -215,
           false);
    AddTab(*bar, barStrip->gameObject(), PanelType::MUSEUM, "MuseumTab", TextKey("NavMuseum"), 0, true);
    AddTab(*bar, barStrip->gameObject(), PanelType::RESEARCH, "ResearchTab", TextKey("NavResearch"), 215, false);
    AddTab(*bar, barStrip->gameObject(), PanelType::LAB, "LabTab", TextKey("NavLab"), 430, false);
    // The lab's badge: its countdown and the dot once a box is ready.
    auto* labTab = bar->toggles[static_cast<size_t>(PanelType::LAB)];
    auto* dot =
        UiBuilder::CreateImage(labTab->gameObject(), "AlertDot", {36, 36}, {0.85f, 0.15f, 0.1f, 1}, nullptr, {80, 55});
    auto* alert = dot->gameObject().AddComponent<AlertPrefs>();
    alert->alertPref = TimedAlert::LabFossilAlertKey;
    alert->image = dot;
    // The research tab's dot: a dinosaur's next pedestal upgrade is within reach.
    auto* researchTab = bar->toggles[static_cast<size_t>(PanelType::RESEARCH)];
    auto* upgradeDot = UiBuilder::CreateImage(researchTab->gameObject(), "UpgradeDot", {36, 36},
                                              {0.85f, 0.15f, 0.1f, 1}, nullptr, {80, 55});
    upgradeDot->gameObject().AddComponent<UpgradeAlert>()->image = upgradeDot;
    // Comes after the five AddTab calls, when the toggles it binds are in place.
    bar->BindToggles();
    // Matches the museum screen, the one left active. The toggle is set without notifying, so
    // nothing reacts to it as to a press, and the tab's colour has to be set by hand on the next
    // line.
    bar->toggles[static_cast<size_t>(PanelType::MUSEUM)]->SetIsOnWithoutNotify(true);
    bar->tabColors[static_cast<size_t>(PanelType::MUSEUM)]->SetActiveButtonColor();
    shell.bar = bar;

    // The labels.
    auto* strip = UiBuilder::CreateImage(*root, "CurrencyLabels", {1080, 80}, StripColour, nullptr, {0, 920});
    // The labels are 320 wide and 340 apart. Each gets the bar, so its "+" opens the store tab
    // while the bar exists.
    AddCreditLabel(strip->gameObject(), CreditsNames::SC, -370, bar);
    AddCreditLabel(strip->gameObject(), CreditsNames::HC, -30, bar);
    AddCreditLabel(strip->gameObject(), CreditsNames::MC, 310, bar);
    shell.labels = &strip->gameObject();
    // Light on a band of its own, like the currency labels: the museum's backdrop under it is dark.
    auto* incomeHolder = UiBuilder::CreateImage(*root, "IncomeLabel", {300, 60}, StripColour, nullptr, {0, 840});
    auto* income =
        PopupLook::CreateLabel(incomeHolder->gameObject(), "Amount", "0", 36, {300, 60}, {0, 0}, PopupLook::Paper);
    auto* incomeRoll = income->gameObject().AddComponent<NumberRollingAnimation>();
    incomeRoll->text = income;
    incomeRoll->textSuffix = "/min";
    auto* incomeLabel = income->gameObject().AddComponent<IncomeLabel>();
    incomeLabel->numberRollingAnimation = incomeRoll;
    auto* full = LocalizedLabel(incomeHolder->gameObject(), "VaultFull", TextKey("IncomeVaultFull"), 28, {300, 40},
                                {0, -45}, PopupLook::Amber);
    incomeLabel->vaultFullIndicator = &full->gameObject();
    // Starts hidden; the income label holds the reference to it.
    full->gameObject().SetActive(false);

    // From here the whole shell is enabled at once, with its references, handlers and first
    // selection in place.
    root->SetActive(true);
    return shell;
}

} // namespace Cretavale::Widgets
