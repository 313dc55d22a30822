/*
 * Checks the store from the player's side: tabs, packs and modal buttons are pressed through
 * PlayerTouch, and the outcome is read from the ledger, the labels and the screens. SetUp starts
 * the game and then looks up the navigation bar and the two services that the helpers rely on.
 * Hold sets a balance, and frames must run before a rolling label or an opening modal is read. Two
 * fakes, an income and a vault, are registered as services to steer the packs and the income
 * label. The price rules that need no museum run on the bare engine in a second fixture.
 */
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditConverter.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/IIncomeVault.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/vault-upgrades/IVaultUpgrade.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/GameServices.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "shell/GameScenes.h"
#include "tests/shell/ShellTestSupport.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"
#include "widgets/collection/CollectionWidgets.h"
#include "widgets/navigation/Navigation.h"
#include "widgets/store/Store.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace Cretavale::Widgets;
using Cretavale::CreditAmount;
using Cretavale::CreditsNames;
using engine::ui::PlayerTouch;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

// The whole game started headless to the Museum, which shows the bar, the labels and the store tab.
class StoreTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // The bar and the services are looked up only after the start has finished. If one of
        // these assertions fails, googletest skips the test body, so the tests can use the three
        // members without checking them again.
        ASSERT_TRUE(RunUntil(StartFinished));
        bar = NavigationBar::Instance();
        ASSERT_NE(bar, nullptr);
        credits = GameServices::GetService<Cretavale::CreditsService>();
        modals = GameServices::GetService<Cretavale::ModalService>();
        ASSERT_TRUE(credits && modals);
    }

    // Sets the balance to this value instead of adding to it. Widgets that follow the ledger react
    // as they do to a purchase.
    void Hold(const std::string& id, double value) { credits->GetQlCredits()->SetCredits(id, value, "Debug"); }
    int Amount(const std::string& id) const { return credits->GetCreditAmount(id); }
    // Null while no such modal is open at the address, which the tests also use to see that one
    // has closed.
    CurrencyPurchaseModal* Modal() const
    {
        return dynamic_cast<CurrencyPurchaseModal*>(modals->OpenModalAt(CurrencyPurchaseModal::Address));
    }
    CurrencyPurchaseModal* WaitForModal()
    {
        // The modal needs frames to open. This is EXPECT because googletest's ASSERT cannot be
        // used in a function that returns a value, so the result may be null.
        EXPECT_TRUE(RunUntil([this] { return Modal() != nullptr; }));
        return Modal();
    }
    engine::GameObject& Tab(PanelType panel) const { return bar->toggles[static_cast<size_t>(panel)]->gameObject(); }
    engine::ui::Toggle& Toggle(PanelType panel) const { return *bar->toggles[static_cast<size_t>(panel)]; }
    // Finds a pack by the name of its section and its zero-based index, through its path in the
    // scene.
    engine::GameObject* Pack(const char* section, int index) const
    {
        return UiQuery::Find("MuseumCanvas/MuseumShell/Screens/StoreScreen/" + std::string(section) + "/Pack" +
                             std::to_string(index));
    }
    std::string LabelText(const std::string& currency) const
    {
        auto* amount = UiQuery::Find("MuseumCanvas/MuseumShell/CurrencyLabels/" + currency + "Label/Amount");
        auto* text = amount ? amount->GetComponent<engine::ui::Text>() : nullptr;
        // A missing label gives a text that matches no amount, so the comparison fails readably
        // instead of following a null pointer.
        return text ? text->text() : "<none>";
    }

    NavigationBar* bar = nullptr;
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::ModalService> modals;
};

TEST_F(StoreTest, TheStartRegistersTheStoreAndTheMuseumShowsTheBarAndTheLabels)
{
    EXPECT_NE(GameServices::GetService<StoreService>(), nullptr);
    EXPECT_GT(credits->CurrencyPurchaseModalRequested().Count(), 0u) << "the store listens to shortfalls";
    EXPECT_EQ(bar->GetCurrentScreen(), PanelType::MUSEUM);
    RunFrames(70); // the labels have rolled from 0
    for (const char* currency : {"SOFT", "HARD", "RESEARCH"})
        EXPECT_EQ(LabelText(currency), std::to_string(Amount(currency))) << currency;
}

TEST_F(StoreTest, TabsHaveTheirStatesAndTheLabBadgeFollowsItsPreference)
{
    // Tabs whose screens have not come yet are locked; a tap on them does nothing.
    for (auto [panel, open] : {std::pair{PanelType::STORE, true},
                               {PanelType::EXPEDITION, true},
                               {PanelType::MUSEUM, true},
                               {PanelType::RESEARCH, false},
                               {PanelType::LAB, true}})
    {
        // The interactable state and the Locked object must agree, so each tab is checked for
        // both.
        EXPECT_EQ(bar->toggles[static_cast<size_t>(panel)]->interactable(), open) << static_cast<int>(panel);
        EXPECT_EQ(UiQuery::Find(Tab(panel), "Locked")->activeSelf(), !open);
    }
    EXPECT_FALSE(PlayerTouch::Press(Toggle(PanelType::RESEARCH)));

    // Collects the announced screens in order. The second tap on the store tab adds nothing, while
    // the repeated ToggleScreen for the museum does, so the two ways in differ for a tab that is
    // already on.
    std::vector<PanelType> changes;
    auto subscription = bar->OnChangeScreen.Subscribe([&](PanelType panel) { changes.push_back(panel); });
    auto* storeScreen = bar->screens[static_cast<size_t>(PanelType::STORE)];
    auto* museumScreen = bar->screens[static_cast<size_t>(PanelType::MUSEUM)];
    ASSERT_TRUE(PlayerTouch::Press(Toggle(PanelType::STORE)));
    EXPECT_TRUE(storeScreen->activeSelf());
    EXPECT_FALSE(museumScreen->activeSelf());
    EXPECT_EQ(bar->GetCurrentScreen(), PanelType::STORE);
    ASSERT_TRUE(PlayerTouch::Press(Toggle(PanelType::STORE)));
    EXPECT_TRUE(bar->toggles[0]->isOn()) << "a second tap does not unselect the shown tab";
    EXPECT_TRUE(storeScreen->activeSelf());
    EXPECT_FALSE(bar->toggles[static_cast<size_t>(PanelType::MUSEUM)]->isOn());

    bar->ToggleScreen(PanelType::MUSEUM);
    EXPECT_TRUE(museumScreen->activeSelf());
    bar->ToggleScreen(PanelType::MUSEUM); // already on: its listeners still run
    // No tab has the number 7, so both screens hide and the listeners receive the 7, but the
    // selected tab stays the museum.
    bar->OpenScreen(7);
    EXPECT_FALSE(museumScreen->activeSelf());
    EXPECT_FALSE(storeScreen->activeSelf());
    EXPECT_EQ(bar->GetCurrentScreen(), PanelType::MUSEUM) << "OpenScreen does not select";
    EXPECT_EQ(changes, (std::vector<PanelType>{PanelType::STORE, PanelType::MUSEUM, PanelType::MUSEUM,
                                               static_cast<PanelType>(7)}));

    // A currency's "+" opens the store tab and shows the bar.
    bar->SetVisible(false);
    // The bar is hidden just before, so its active state below can only come from this press.
    auto* plus = UiQuery::Find("MuseumCanvas/MuseumShell/CurrencyLabels/SOFTLabel/PlusButton");
    ASSERT_TRUE(PlayerTouch::Press(*plus->GetComponent<engine::ui::Button>()));
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->GetCurrentScreen(), PanelType::STORE);
    EXPECT_TRUE(storeScreen->activeSelf());

    bar->PlayHideBarAnimation();
    bar->PlayShowBarAnimation();
    EXPECT_EQ(bar->animator->lastTrigger(), "Show");
    EXPECT_EQ(bar->animator->firedCount("Hide"), 1);
    EXPECT_EQ(bar->animator->firedCount("Show"), 2) << "the \"+\" played it too";

    auto* dot = UiQuery::Find(Tab(PanelType::LAB), "AlertDot")->GetComponent<AlertPrefs>();
    EXPECT_FALSE(dot->image->enabled());
    engine::PlayerPrefs::SetInt(TimedAlert::LabFossilAlertKey, 1);
    // The changed preference is picked up by this check.
    dot->CheckAlert();
    EXPECT_TRUE(dot->image->enabled());
    // Clears the stored preference as well as the image, so a later check does not light the dot
    // again.
    dot->DisableAlert();
    EXPECT_FALSE(dot->image->enabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TimedAlert::LabFossilAlertKey), 0);
}

TEST_F(StoreTest, TheResearchDotLightsWhenAPedestalUpgradeIsWithinReach)
{
    auto* dot = UiQuery::Find(Tab(PanelType::RESEARCH), "UpgradeDot")->GetComponent<UpgradeAlert>();
    // Plenty of research credits alone must not light the dot.
    Hold(CreditsNames::MC, 1000);
    EXPECT_FALSE(dot->image->enabled()) << "no dinosaur revealed yet";

    auto manager = Cretavale::Catalogue::DinossaurFossilManager::Instance();
    auto dino = manager->GetAllDinos().front();
    auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
    // Adds each bone of the first dinosaur in the revealed state, so that its skeleton is complete
    // before it is marked as unlocked.
    for (const auto& bone : dino->fossilConfigs)
    {
        Cretavale::Inventory::CollectedFossilsDao row;
        row.DinosaurId = dino->id;
        row.Fossil = bone.Name();
        auto fossil = Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
        fossil->UpdateStatus(Cretavale::Inventory::CollectableAnalysisState::REVEALED);
        inventory->AddCollectableToInventory(fossil);
    }
    inventory->TryMarkDinoAsUnlocked(dino->id); // as the lab's reveal does
    ASSERT_FALSE(manager->GetAllRevealedDinoConfigs().empty());
    const int cost = dino->upgrades().at(0).cost;
    // The balance has to be above the cost, not merely equal to it: at a cost of 100, 101 lights
    // the dot and 100 does not. The last row shows that it lights again after going dark.
    for (auto [research, lit] : {std::pair{cost + 1, true}, {cost, false}, {cost - 1, false}, {cost + 5, true}})
    {
        Hold(CreditsNames::MC, research); // the dot follows the ledger's change
        EXPECT_EQ(dot->image->enabled(), lit) << research << " against " << cost;
    }
}

TEST_F(StoreTest, ALabelRollsToTheLedgersValueOnTheManualClock)
{
    // Gives the roll a known start; the frames let the label settle on 100 before the change.
    Hold(CreditsNames::SC, 100);
    RunFrames(70);
    ASSERT_EQ(LabelText(CreditsNames::SC), "100");
    credits->AddCredits(CreditsNames::SC, 1000, "Debug");
    RunFrames(1);
    int last = 100;
    bool rolled = false;
    // Stays within the one second of the roll, so values between 100 and 1100 can be seen. A label
    // that jumped straight to 1100 would leave rolled false.
    for (int frame = 0; frame < 58; ++frame)
    {
        RunFrames(1);
        const int shown = std::stoi(LabelText(CreditsNames::SC));
        EXPECT_LE(shown, 1100) << "never past the target";
        EXPECT_GE(shown, last) << "never back";
        rolled = rolled || (shown > 100 && shown < 1100);
        last = shown;
    }
    EXPECT_TRUE(rolled) << "the number rolls over the second";
    // Takes the roll past its full second, after which the label must show the exact target.
    RunFrames(5);
    EXPECT_EQ(LabelText(CreditsNames::SC), "1100");

    // A change of another currency leaves it alone; a fall rolls down and stops on the target.
    credits->AddCredits(CreditsNames::MC, 5, "Debug");
    // 1100 less 1099 leaves 1, so the falling number must not drop below 1.
    credits->SpendCredits(CreditsNames::SC, 1099, "Debug");
    RunFrames(30);
    EXPECT_GE(std::stoi(LabelText(CreditsNames::SC)), 1);
    // A second change half-way: the roll goes on from where it was to the new value.
    credits->AddCredits(CreditsNames::SC, 8, "Debug");
    // The ledger now holds 1 + 8 = 9, and these frames outlast the new roll.
    RunFrames(70);
    EXPECT_EQ(LabelText(CreditsNames::SC), "9");
}

TEST_F(StoreTest, PackPricesForAnIncomeOf0_1_50AndALargeOne)
{
    const auto store = Cretavale::GameBalanceManager::Store();
    const int32_t floor = StorePricing::IncomeFloor();
    EXPECT_EQ(floor, 5) << "the lowest dinosaur income of the shipped balance";
    const auto& converter = *Cretavale::CreditConverter::Instance();
    // 0 and 1 lie below the floor and are priced as 5, 50 lies above it, and the last makes the
    // product exceed 32 bits.
    for (int32_t income : {0, 1, 50, 2'000'000'000})
    {
        const auto packs = StorePricing::SoftPacks(store, income, floor);
        ASSERT_EQ(packs.size(), store.SoftCurrencyPackCount());
        for (size_t j = 0; j < packs.size(); ++j)
        {
            SCOPED_TRACE("income " + std::to_string(income) + ", pack " + std::to_string(j));
            const auto& pack = packs[j];
            EXPECT_EQ(pack.price, CreditAmount(CreditsNames::HC, store.softCurrencyPackCost[j]));
            EXPECT_GT(pack.credit.Amount, 0);
            // No pack is worse than the modal: the converter asks at least the pack's price for its amount.
            EXPECT_GE(converter.GetHCToSCConvertCost(pack.credit.Amount), pack.price.Amount);
            // Multiplied in 64 bits, because minutes times two billion does not fit in an int32_t.
            // At an income of 0 a pack is worth its minutes times 5.
            const int64_t byIncome = int64_t{store.softCurrencyPackMinutes[j]} * std::max(income, floor);
            // A pack gives the larger of its income amount and what the converter gives for the
            // same gems, capped at the largest int32_t. For a price of 1 gem the converter's side
            // alone is 1800.
            EXPECT_EQ(pack.credit.Amount,
                      std::min<int64_t>(std::max<int64_t>(byIncome, StorePricing::ConverterSoftFor(pack.price.Amount)),
                                        std::numeric_limits<int32_t>::max()));
        }
    }
    // At 50 a minute the income decides; bigger packs give more per gem.
    const auto at50 = StorePricing::SoftPacks(store, 50, floor);
    EXPECT_EQ(at50[0].credit.Amount, store.softCurrencyPackMinutes[0] * 50);
    // The division is in whole numbers, so each larger pack has to give at least one full credit
    // more per gem than the one before.
    for (size_t j = 1; j < at50.size(); ++j)
        EXPECT_GT(at50[j].credit.Amount / at50[j].price.Amount, at50[j - 1].credit.Amount / at50[j - 1].price.Amount);
    // The cap holds at 2147483647 where the plain product would be far larger.
    EXPECT_EQ(StorePricing::SoftPacks(store, 2'000'000'000, floor).back().credit.Amount,
              std::numeric_limits<int32_t>::max());

    // Research packs take no income, so one pass over them covers the rule.
    for (const auto& pack : StorePricing::ResearchPacks(store))
        EXPECT_GE(converter.GetHCToRCConvertCost(pack.credit.Amount), pack.price.Amount);

    // The store screen shows the same packs (no museum income yet: the floor).
    ASSERT_TRUE(PlayerTouch::Press(Toggle(PanelType::STORE)));
    // An income of 0 is raised to the floor, which gives the packs the screen shows when no income
    // is registered.
    const auto shown = StorePricing::SoftPacks(store, 0, floor);
    for (size_t j = 0; j < shown.size(); ++j)
    {
        auto* button = Pack("SoftSection", static_cast<int>(j))->GetComponent<CurrencyPurchaseButton>();
        EXPECT_EQ(button->amountText->text(), std::to_string(shown[j].credit.Amount));
        EXPECT_EQ(button->priceModal->currencyText->text(), std::to_string(shown[j].price.Amount));
    }
    // Opening the tab also changes the screen state.
    EXPECT_EQ(Cretavale::ScreenStateController::Instance()->GetCurrentScreen(), std::string("Store"));
}

// Starts the engine without the game: the balance and the converter are reached through static
// accessors and need no running museum.
class CurrencyConversion : public testing_support::EngineTest
{
};

TEST_F(CurrencyConversion, TheShippedPacksNeedNoRaiseAndGiveMoreForBiggerPacks)
{
    // The shipped numbers keep the converter's rule by themselves (the raise guards remote values only), so
    // they cannot drift below it unnoticed.
    const auto store = Cretavale::GameBalanceManager::Store();
    const auto& converter = *Cretavale::CreditConverter::Instance();
    // The loop below compares exactly three packs of each kind, so a different number has to stop
    // the test here.
    ASSERT_EQ(store.MuseumCurrencyPackCount(), 3u);
    ASSERT_EQ(store.SoftCurrencyPackCount(), 3u);
    for (size_t j = 0; j < 3; ++j)
    {
        EXPECT_GT(store.museumCurrencyCost[j], 0);
        EXPECT_GE(converter.GetHCToRCConvertCost(store.museumCurrencyPack[j]), store.museumCurrencyCost[j]) << j;
        EXPECT_GT(store.softCurrencyPackCost[j], 0);
        // The first pack has no smaller one to be compared with.
        if (j == 0)
            continue;
        // Compares amount per gem by cross-multiplying, which avoids the rounding of an integer
        // division. As an example, 30 for 2 gems beats 14 for 1 because 30 * 1 is more than 14 *
        // 2. This needs positive costs, which the checks above cover.
        EXPECT_GT(store.museumCurrencyPack[j] * store.museumCurrencyCost[j - 1],
                  store.museumCurrencyPack[j - 1] * store.museumCurrencyCost[j])
            << "research per gem grows with the pack";
        EXPECT_GT(store.softCurrencyPackMinutes[j] * store.softCurrencyPackCost[j - 1],
                  store.softCurrencyPackMinutes[j - 1] * store.softCurrencyPackCost[j])
            << "minutes per gem grow with the pack";
    }
}

// A museum income registered as the museum will: the store's soft packs follow it when the tab shows.
class FixedIncome : public IMuseumIncome
{
public:
    int32_t CurrentIncome() const override { return income; }
    engine::Event<int32_t>& OnIncomeChanged() override { return changed; }
    // Well above the floor of 5, so the packs visibly follow this value and not the floor.
    int32_t income = 50;
    engine::Event<int32_t> changed;
};

TEST_F(StoreTest, TheSoftPacksAndTheIncomeLabelFollowTheMuseumIncome)
{
    auto income = std::make_shared<FixedIncome>();
    // Registered before the tab is pressed, because the packs are worked out when the store shows.
    GameServices::RegisterService<IMuseumIncome>(income);
    ASSERT_TRUE(PlayerTouch::Press(Toggle(PanelType::STORE)));
    auto* button = Pack("SoftSection", 0)->GetComponent<CurrencyPurchaseButton>();
    EXPECT_EQ(button->creditToPurchase.Amount, Cretavale::GameBalanceManager::Store().softCurrencyPackMinutes[0] * 50);

    auto* label = UiQuery::Find("MuseumCanvas/MuseumShell/IncomeLabel/Amount");
    // Switched off and on so that the label looks up the income service, which was registered
    // after the start.
    label->SetActive(false);
    label->SetActive(true);
    RunFrames(70);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), "50/min");
    // The event carries 75 while CurrentIncome still returns 50, so the label must take the value
    // from the event.
    income->changed.Invoke(75);
    RunFrames(70);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), "75/min");
}

// The museum safe as the income label reads it: an amount against a capacity, with change listeners.
class FakeSafe : public QuillGames::IncomeVault::IIncomeVault, public QuillGames::IncomeVault::IVaultUpgrade
{
public:
    const std::string& VaultId() const override { return id; }
    int32_t Amount() const override { return amount; }
    // The method is const but must return a mutable reference to this same object. The cast holds
    // as long as the object itself was not created const, as with make_shared here.
    QuillGames::IncomeVault::IVaultUpgrade& Capacity() const override { return const_cast<FakeSafe&>(*this); }
    const std::vector<std::shared_ptr<QuillGames::IncomeVault::IncomeGatherer>>& Gatherers() const override
    {
        return gatherers;
    }
    engine::SubscriptionId AddStoredAmountUpdateListener(std::function<void()> listener) override
    {
        // Release turns the subscription into a plain id, and the listener stays on until it is
        // removed with that id.
        return changed.Subscribe(std::move(listener)).Release();
    }
    void RemoveStoredAmountUpdateListener(engine::SubscriptionId listener) override { changed.Unsubscribe(listener); }
    // Takes nothing out, so the amount stays what the test has set.
    void WithdrawAll(int32_t) override {}
    const std::string& Id() const override { return id; }
    int32_t GetUpgradeLevel() const override { return 0; }
    int32_t GetValueAtCurrentLevel() const override { return capacity; }
    bool TryUpgrade(int32_t) override { return false; }
    bool IsUpgradeAvailable() const override { return false; }
    bool IsAtMaxLevel() const override { return true; }
    // Assigns the capacity and then yields true through the comma operator: each level has the
    // same value.
    bool TryGetValueAtLevel(int32_t, int32_t& value) const override { return (value = capacity), true; }
    bool TryGetUpgradeCost(int32_t&) const override { return false; }

    void Set(int32_t value)
    {
        // The amount changes before the event fires, because the listeners read it back from the
        // vault.
        amount = value;
        changed.Invoke();
    }

    std::string id = "CreditVault_SOFT";
    int32_t amount = 0;
    int32_t capacity = 500;
    std::vector<std::shared_ptr<QuillGames::IncomeVault::IncomeGatherer>> gatherers;
    engine::Event<> changed;
};

TEST_F(StoreTest, TheFullSafeIndicatorShowsFromTheCapacityExactly)
{
    auto safe = std::make_shared<FakeSafe>();
    GameServices::RegisterService<QuillGames::IncomeVault::IncomeService>(
        QuillGames::IncomeVault::IncomeService::Create({safe}));
    auto* label = UiQuery::Find("MuseumCanvas/MuseumShell/IncomeLabel/Amount");
    auto* full = UiQuery::Find("MuseumCanvas/MuseumShell/IncomeLabel/VaultFull");
    label->SetActive(false);
    label->SetActive(true); // the label finds the safe when it is enabled
    // The indicator shows from an amount equal to the capacity of 500: 499 hides it and 501 still
    // shows it. The 0 between them checks that it also goes out again.
    for (auto [amount, shown] : {std::pair{499, false}, {500, true}, {0, false}, {501, true}})
    {
        safe->Set(amount);
        EXPECT_EQ(full->activeSelf(), shown) << amount;
    }
    // The last amount was 501, so the indicator is showing. Setting 0 would hide it if the label
    // were still listening.
    label->SetActive(false);
    safe->Set(0);
    EXPECT_TRUE(full->activeSelf()) << "a disabled label no longer listens";
}

TEST_F(StoreTest, APackIsBoughtOnceWhateverIsTappedWhileTheModalCloses)
{
    Hold(CreditsNames::HC, 100);
    // Starts at zero, so the research balance after the purchase is exactly the pack's amount.
    Hold(CreditsNames::MC, 0);
    ASSERT_TRUE(PlayerTouch::Press(Toggle(PanelType::STORE)));
    auto* pack = Pack("ResearchSection", 0)->GetComponent<CurrencyPurchaseButton>();
    // Kept before the press, to compare with what the modal shows and with what the ledger holds
    // afterwards.
    const auto bought = pack->creditToPurchase;
    const int price = pack->price.Amount;
    ASSERT_TRUE(PlayerTouch::Press(pack->gameObject()));
    auto* modal = WaitForModal();
    ASSERT_NE(modal, nullptr);
    RunFrames(1);
    EXPECT_EQ(modal->title->text(), "Buy currency") << "opened from the store";
    EXPECT_EQ(modal->hcNeeded, price);
    EXPECT_EQ(modal->currencyText->text(), std::to_string(bought.Amount));

    ASSERT_TRUE(PlayerTouch::Press(*modal->buyButton));
    EXPECT_FALSE(PlayerTouch::Press(*modal->buyButton)) << "a double tap finds the button off";
    modal->OnBuyButtonPressed(); // a press that reaches it all the same
    RunFrames(20);               // the labels roll
    // A third press, while the modal is still closing, must not charge again: the balances below
    // allow for one price only.
    modal->OnBuyButtonPressed();
    EXPECT_EQ(Amount(CreditsNames::HC), 100 - price);
    EXPECT_EQ(Amount(CreditsNames::MC), bought.Amount);
    // Two seconds at 60 frames each and ten frames to spare.
    RunFrames(60 * 2 + 10);
    EXPECT_EQ(Modal(), nullptr) << "closed 2 s after the purchase";
    EXPECT_EQ(Amount(CreditsNames::HC), 100 - price);
    EXPECT_EQ(LabelText(CreditsNames::MC), std::to_string(bought.Amount));
    EXPECT_EQ(Cretavale::ScreenStateController::Instance()->GetCurrentScreen(), std::string("Store"));

    // Closed by the player before buying: nothing is bought, not even by a late press.
    ASSERT_TRUE(PlayerTouch::Press(pack->gameObject()));
    modal = WaitForModal();
    ASSERT_TRUE(PlayerTouch::Press(*modal->closeButton));
    // Comes right after the closing tap, before another frame runs, so it reaches a modal that is
    // already on its way out.
    modal->OnBuyButtonPressed();
    EXPECT_EQ(Amount(CreditsNames::HC), 100 - price);
}

TEST_F(StoreTest, AShortfallOpensTheNotEnoughModalAndAFailedSpendChangesNothing)
{
    Hold(CreditsNames::HC, 1);
    Hold(CreditsNames::SC, 200);
    bool called = false;
    // Asks for 3800 while 200 are held, so 3600 are missing. The last argument makes the failed
    // spend ask for the modal.
    EXPECT_FALSE(credits->TrySpendCredit(CreditsNames::SC, 200 + 3600, "Debug", true));
    auto* modal = WaitForModal();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->title->text(), "Not enough");
    EXPECT_EQ(modal->creditAmount, CreditAmount(CreditsNames::SC, 3600));
    // 3600 costs 2 gems at 1800 each. With 1 gem held, the message asks for 1 more and the button
    // stays off.
    EXPECT_EQ(modal->hcNeeded, 2) << "the converter's price of the missing amount";
    EXPECT_FALSE(modal->buyButton->interactable());
    EXPECT_TRUE(modal->messageText->gameObject().activeSelf());
    EXPECT_EQ(modal->messageText->text(), "You need 1 more gems");
    EXPECT_FALSE(PlayerTouch::Press(*modal->buyButton));

    // A press that gets through anyway (the balance fell after the modal opened) pays nothing.
    modal->buyButton->SetInteractable(true);
    modal->callback1 = [&called] { called = true; };
    modal->OnBuyButtonPressed();
    // Neither currency moves, the callback does not run, and the button is off again.
    EXPECT_EQ(Amount(CreditsNames::HC), 1);
    EXPECT_EQ(Amount(CreditsNames::SC), 200);
    EXPECT_FALSE(called);
    EXPECT_FALSE(modal->buyButton->interactable());
    EXPECT_EQ(Modal(), modal) << "the modal stays open";

    // With the gems, the same shortfall is covered and the caller's callback runs.
    ASSERT_TRUE(PlayerTouch::Press(*modal->closeButton));
    // The old modal has to be gone first, or WaitForModal would return it in place of the new one.
    ASSERT_TRUE(RunUntil([this] { return Modal() == nullptr; }));
    Hold(CreditsNames::HC, 5);
    // The amount is the whole sum wanted, not the missing part. 200 are held, so 3600 are bought
    // for 2 gems, which leaves 3 of the 5 gems and 3800 soft credits.
    credits->ShowCurrencyPurchaseModal(CreditAmount(CreditsNames::SC, 3800), [&called] { called = true; });
    modal = WaitForModal();
    RunFrames(1);
    ASSERT_TRUE(PlayerTouch::Press(*modal->buyButton));
    // No frame runs after the press, so the callback is called within it.
    EXPECT_TRUE(called);
    EXPECT_EQ(Amount(CreditsNames::HC), 3);
    EXPECT_EQ(Amount(CreditsNames::SC), 3800);
}

TEST_F(CurrencyConversion, TheModalsPriceForATableOfAmounts)
{
    struct Case
    {
        const char* currency;
        int32_t amount;
        int32_t price;
    };
    // Prices round up to a whole gem: 1800 soft credits cost 1 and 1801 cost 2, and for research
    // the step is after 25. Nothing costs nothing. The two currencies the converter does not sell
    // give 999 whatever the amount.
    for (auto [currency, amount, price] :
         {Case{"SOFT", 0, 0}, Case{"SOFT", 1, 1}, Case{"SOFT", 1800, 1}, Case{"SOFT", 1801, 2}, Case{"SOFT", 3600, 2},
          Case{"SOFT", 18000, 10}, Case{"RESEARCH", 1, 1}, Case{"RESEARCH", 25, 1}, Case{"RESEARCH", 26, 2},
          Case{"RESEARCH", 1500, 60}, Case{"SCIENTISTS", 1, 999}, Case{"HARD", 10, 999}})
        EXPECT_EQ(CurrencyPurchaseModal::ConverterPrice(CreditAmount(currency, amount)), price)
            << currency << " " << amount;
    // What a price buys is the most the converter gives for it, exactly at its rounding edge.
    for (int32_t hard : {1, 5, 20, 50, 120})
    {
        const auto& converter = *Cretavale::CreditConverter::Instance();
        // The largest amount that still costs this price, so a single credit more must cost more.
        // For 1 gem that is 1800, since 1801 already costs 2.
        const int32_t soft = StorePricing::ConverterSoftFor(hard);
        EXPECT_EQ(converter.GetHCToSCConvertCost(soft), hard);
        EXPECT_GT(converter.GetHCToSCConvertCost(soft + 1), hard);
        const int32_t research = StorePricing::ConverterResearchFor(hard);
        EXPECT_EQ(converter.GetHCToRCConvertCost(research), hard);
        EXPECT_GT(converter.GetHCToRCConvertCost(research + 1), hard);
    }
}

TEST_F(StoreTest, APriceTagReadsFreeForNothingAndRedOnlyForAPurchaseAboveTheBalance)
{
    Hold(CreditsNames::HC, 10);
    // Made without a parent, outside the museum's canvas, and destroyed by hand at the end.
    auto* object = engine::GameObject::Create("Tag");
    auto* tag = object->AddComponent<CurrencyModal>();
    auto* textObject = engine::GameObject::Create("Text", object);
    tag->currencyText = textObject->AddComponent<engine::ui::Text>();
    auto* iconObject = engine::GameObject::Create("Icon", object);
    tag->currencyImage = iconObject->AddComponent<engine::ui::Image>();

    tag->SetupCreditInfo(CreditAmount(CreditsNames::HC, 0), true);
    EXPECT_EQ(tag->currencyText->text(), "Free");
    EXPECT_EQ(tag->currencyText->color(), tag->freePurchaseColor);
    EXPECT_FALSE(iconObject->activeSelf());
    // 11 against a balance of 10 is the case that turns the text to the warning colour. The icon,
    // hidden by the free price before, has to come back.
    tag->SetupCreditInfo(CreditAmount(CreditsNames::HC, 11), true);
    EXPECT_EQ(tag->currencyText->text(), "11");
    EXPECT_EQ(tag->currencyText->color(), tag->notEnoughCurrencyColor);
    EXPECT_TRUE(iconObject->activeSelf());
    EXPECT_EQ(tag->currencyImage->sprite(), credits->GetCreditSprite(CreditsNames::HC));
    // The same amount, but not as a purchase: the balance is not held against it and the colour
    // stays normal.
    tag->SetupCreditInfo(CreditAmount(CreditsNames::HC, 11), false);
    EXPECT_EQ(tag->currencyText->color(), tag->hasEnoughCurrencyColor);
    // A price equal to the balance can be paid, so it counts as enough.
    tag->SetupCreditInfo(CreditAmount(CreditsNames::HC, 10), true);
    EXPECT_EQ(tag->currencyText->color(), tag->hasEnoughCurrencyColor);
    engine::GameObject::Destroy(object);
}

} // namespace
