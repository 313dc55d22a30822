/*
 * Drives a real Shop over a real credit ledger, with catalogues the tests write themselves or the
 * shipped one. A test normally writes a catalogue, opens the shop on it, sets balances through the
 * ledger and then compares the purchase result, the balances, the analytics events and the log.
 * Shop and ledger work on the same credits, so a change made through one is read back through the
 * other. The catalogue is read while the shop is created, so it has to be in place before Open.
 */
#include "EconomyTestSupport.h"
#include "economy/credits/Credits.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/shop/CreditBuyStrategy.h"
#include "economy/shop/Shop.h"
#include "economy/shop/ShopStart.h"
#include "engine/log/Log.h"

using namespace economytest;
using namespace QuillGames::Shop;
using QuillGames::CreditAmount;

namespace
{

// Returns a fresh default-constructed config on each call, so the tests put in the balances they
// need through the ledger or the shop.
class Wallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        return std::make_shared<QuillGames::Persistence::CreditConfig>();
    }
};

// A buyable sold by a strategy the shop does not have.
class GiftBuyable final : public IBuyable
{
public:
    // The string and vector getters return references into this object, so a caller has to keep
    // the buyable alive while it uses them.
    const std::string& Id() const override { return id; }
    const std::vector<CreditAmount>& CreditsToAdd() const override { return grants; }
    const std::string& StrategyID() const override { return strategy; }
    BuyableType Type() const override { return BuyableType::Consumable; }
    std::string id = "gift", strategy = "store";
    std::vector<CreditAmount> grants{{"SOFT", 1}};
};

class ShopTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the ledger is built from the base's provider and
        // analytics.
        EconomyTest::SetUp();
        ledger = Await(QuillGames::Credits::Create(std::make_shared<Wallet>(), provider, analytics));
    }
    void TearDown() override
    {
        // The fixture lets go of its shop while the base's services are still up.
        shop.reset();
        // The asset root is static state: a root set by Catalogue would otherwise carry over into
        // the next test of the same process.
        engine::AssetPaths::SetRoot("");
        EconomyTest::TearDown();
    }
    // Stores the shop for Buy and the later checks, and replaces one opened earlier in the same
    // test. It waits with AwaitFrames because catalogue assets arrive on a later frame.
    std::shared_ptr<Shop> Open() { return shop = AwaitFrames(Shop::Create(ledger, nullptr)); }
    // Needs Open to have run, since it dereferences the stored shop.
    BuyResult Buy(const std::string& id) { return Await(shop->Buy(id)); }
    // A catalogue of our own.
    void Catalogue(const std::string& entries)
    {
        auto root = DataDir() / "assets";
        // The entries are pasted between the brackets as they are, so the caller supplies the
        // commas between them. A second call overwrites the first catalogue.
        Write(root / "catalog.json", "{\"assets\": [" + entries + "]}");
        engine::AssetPaths::SetRoot(root.string());
    }
    // Builds one catalogue entry that costs 100 SOFT and grants 1 NO_ADS_ALL; address, id, type
    // and label are what varies. Type 1 is read back as NonConsumable. The arguments go into the
    // JSON unescaped, so a quote or backslash in them would break the file.
    static std::string Entry(const std::string& address, const std::string& id, int type, const std::string& label)
    {
        return R"({"address": ")" + address + R"(", "type": "CreditBuyable", "labels": [")" + label +
               R"("], "data": {"$type": "CreditBuyable", "id": ")" + id + R"(", "type": )" + std::to_string(type) +
               R"(, "Price": [{"Name": "SOFT", "Amount": 100}], "creditsToAdd": [{"Name": "NO_ADS_ALL", "Amount": 1}]}})";
    }

    std::shared_ptr<QuillGames::Credits> ledger;
    std::shared_ptr<Shop> shop;
};

} // namespace

TEST_F(ShopTest, TheShippedCatalogueSellsTheNoAdsTrinketsForHardCurrency)
{
    // No Catalogue call here, so the shop reads the shipped assets.
    Open();
    EXPECT_EQ(shop->BuyableCount(), 4u);
    for (const char* id : {"no_ads_currency", "no_ads_energy", "no_ads_time", "no_ads_all"})
    {
        std::shared_ptr<const IBuyable> buyable;
        // An assertion rather than an expectation, because the lines below dereference the
        // buyable. The size checks guard the [0] accesses in the same way.
        ASSERT_TRUE(shop->TryGetBuyableById(id, buyable)) << id;
        // The price is not part of IBuyable; it is reached by casting to ICreditBuyable.
        auto credit = std::dynamic_pointer_cast<const ICreditBuyable>(buyable);
        ASSERT_TRUE(credit);
        EXPECT_EQ(credit->StrategyID(), "credit");
        EXPECT_EQ(credit->Type(), BuyableType::NonConsumable);
        ASSERT_EQ(credit->Price().size(), 1u);
        EXPECT_EQ(credit->Price()[0].Name(), "HARD");
        ASSERT_EQ(credit->CreditsToAdd().size(), 1u);
        EXPECT_EQ(credit->CreditsToAdd()[0].Amount(), 1);
    }
}

TEST_F(ShopTest, ABuyExchangesThePriceForTheGrantsOrChangesNothing)
{
    Catalogue(Entry("Buyables/a", "no_ads", 1, "Buyables") + "," + Entry("Buyables/b", "pack", 0, "Buyables"));
    Open();
    // Every entry costs 100 SOFT. With 99 the purchase is refused and nothing moves; with 150 it
    // leaves 150 - 100 = 50 and one NO_ADS_ALL; an unknown id leaves the 150 alone.
    const struct
    {
        double soft;
        const char* id;
        std::optional<std::string> failure;
        double softAfter, noAdsAfter;
    } cases[] = {
        {99, "no_ads", "NotEnoughCredits", 99, 0},
        {150, "no_ads", std::nullopt, 50, 1},
        {150, "missing", "BuyableNotFound", 150, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.soft) + " SOFT");
        ledger->SetCredits("SOFT", c.soft, "Debug");
        ledger->SetCredits("NO_ADS_ALL", 0, "Debug");
        // Cleared after the balances are set, so that events from the set-up are not counted as
        // part of the purchase.
        analytics->events.clear();
        BuyResult result = Buy(c.id);
        EXPECT_EQ(result.FailureReason, c.failure);
        EXPECT_EQ(result.Success(), !c.failure);
        EXPECT_EQ(ledger->GetCreditValue("SOFT"), c.softAfter);
        EXPECT_EQ(ledger->GetCreditValue("NO_ADS_ALL"), c.noAdsAfter);
        // An unknown id has no buyable to report, while a purchase refused for lack of credits
        // still names the one it was about.
        if (std::string(c.id) == "missing")
            EXPECT_FALSE(result.Buyable);
        else
            EXPECT_EQ(result.Buyable->Id(), c.id);
        auto events = analytics->Named("ql_virtual_transaction");
        if (!result.Success())
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // One purchase sends two transactions, the grant and the price, tied together by a shared
        // transaction_id.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].Text("transaction_credit"), "NO_ADS_ALL") << "the grant first";
        EXPECT_EQ(events[0].Text("transaction_source"), "shop_buy_no_ads");
        EXPECT_EQ(events[1].Text("transaction_source"), "shop_buy_no_ads");
        EXPECT_EQ(events[0].Text("transaction_id"), events[1].Text("transaction_id"));
    }
    // The last case sets NO_ADS_ALL back to 0 and buys nothing, so the stored row ends at 0
    // although the second case granted one.
    EXPECT_EQ(CreditRows()["NO_ADS_ALL"], 0);
}

TEST_F(ShopTest, AvailabilityFollowsTheKindAndWhatThePlayerHolds)
{
    Catalogue(Entry("Buyables/a", "no_ads", 1, "Buyables") + "," + Entry("Buyables/b", "pack", 0, "Buyables"));
    Open();
    std::shared_ptr<const IBuyable> lasting, pack;
    ASSERT_TRUE(shop->TryGetBuyableById("no_ads", lasting));
    ASSERT_TRUE(shop->TryGetBuyableById("pack", pack));
    // A non-consumable becomes unavailable once its granted credit is held, whether 1 or 3 of it;
    // a consumable with the same grant stays available.
    const struct
    {
        double held;
        PurchaseAvailability lasting, pack;
    } cases[] = {
        {0, PurchaseAvailability::Available, PurchaseAvailability::Available},
        {1, PurchaseAvailability::Unavailable, PurchaseAvailability::Available},
        {3, PurchaseAvailability::Unavailable, PurchaseAvailability::Available},
    };
    for (const auto& c : cases)
    {
        ledger->SetCredits("NO_ADS_ALL", c.held, "Debug");
        EXPECT_EQ(shop->IsAvailableForBuying(*lasting), c.lasting) << c.held;
        EXPECT_EQ(shop->IsAvailableForBuying(*pack), c.pack) << c.held;
    }
    // With 0 SOFT the price of 100 cannot be paid, yet the buyable counts as available. A lack of
    // credits shows up only in the result of Buy.
    ledger->SetCredits("SOFT", 0, "Debug");
    ledger->SetCredits("NO_ADS_ALL", 0, "Debug");
    EXPECT_EQ(shop->IsAvailableForBuying(*lasting), PurchaseAvailability::Available) << "the price is not asked";
}

TEST_F(ShopTest, ABuyableWithoutItsStrategyIsWrongStrategyNotACrash)
{
    Catalogue("");
    Open();
    auto gift = std::make_shared<GiftBuyable>();
    // Once added, the gift is found by its id, so the purchase gets past BuyableNotFound and fails
    // at the choice of strategy.
    shop->AddBuyable(gift);
    engine::ScopedLogCapture log;
    BuyResult result = Buy("gift");
    EXPECT_EQ(result.FailureReason, std::optional<std::string>("WrongStrategy"));
    EXPECT_EQ(result.Buyable, gift);
    EXPECT_EQ(shop->IsAvailableForBuying(*gift), PurchaseAvailability::Unknown);
    EXPECT_TRUE(log.Contains("No buy strategy \"store\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Reason: <color=#FF0000>WrongStrategy</color>."));

    // The credit strategy on a buyable of another kind.
    auto strategy = std::make_shared<CreditBuyStrategy>(ledger);
    // Called directly, because the shop picks by StrategyID and would not hand a "store" buyable
    // to the credit strategy.
    EXPECT_EQ(Await(strategy->Buy(gift)).FailureReason, std::optional<std::string>("WrongStrategy"));
    EXPECT_EQ(strategy->IsAvailableForBuying(*gift), PurchaseAvailability::Unknown);
}

TEST_F(ShopTest, AnEmptyLabelIsAnEmptyCatalogueAndARepeatedIdKeepsTheFirst)
{
    // The only entry carries another label, so the shop's label matches nothing. That is expected
    // to end as a warning and an empty shop, without an invalid key error.
    Catalogue(Entry("Other/a", "elsewhere", 1, "NotBuyables"));
    {
        engine::ScopedLogCapture log;
        Open();
        EXPECT_EQ(shop->BuyableCount(), 0u);
        EXPECT_TRUE(log.Contains("the catalogue is empty", engine::LogLevel::Warning));
        EXPECT_FALSE(log.Contains("InvalidKeyException"));
    }

    // Two entries share the id "twin", and a third has no id, price or grants in its data.
    Catalogue(
        Entry("Buyables/first", "twin", 1, "Buyables") + "," + Entry("Buyables/second", "twin", 0, "Buyables") +
        R"(, {"address": "Buyables/broken", "type": "CreditBuyable", "labels": ["Buyables"], "data": {"$type": "CreditBuyable"}})");
    // Capturing starts before Open, because the errors are logged while the catalogue loads.
    engine::ScopedLogCapture log;
    Open();
    EXPECT_EQ(shop->BuyableCount(), 1u) << "the broken entry is left out, the others load";
    std::shared_ptr<const IBuyable> twin;
    ASSERT_TRUE(shop->TryGetBuyableById("twin", twin));
    // The twins differ in type, 1 for the first and 0 for the second, so the type tells which one
    // was kept.
    EXPECT_EQ(twin->Type(), BuyableType::NonConsumable) << "the first loaded is kept";
    EXPECT_TRUE(log.Contains("Error while adding Buyable twin to dictionary.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Some buyables could not be read", engine::LogLevel::Error));

    shop->AddBuyable(std::make_shared<CreditBuyable>("twin", BuyableType::Consumable, std::vector<CreditAmount>{},
                                                     std::vector<CreditAmount>{}));
    EXPECT_TRUE(log.Contains("already added.", engine::LogLevel::Error));
}

TEST_F(ShopTest, TheShopIsTheLedgerToItsHolders)
{
    Catalogue(Entry("Buyables/a", "no_ads", 1, "Buyables"));
    Open();
    std::vector<std::string> heard;
    auto subscription = shop->AddCreditChangedListener([&](const std::string& id) { heard.push_back(id); });
    shop->AddCredits("SOFT", 120, "Quest");
    ledger->AddCredits("HARD", 2, "Quest");
    // The listener hears a change made through the shop and one made on the ledger directly.
    EXPECT_EQ(heard, (std::vector<std::string>{"SOFT", "HARD"}));
    EXPECT_EQ(shop->GetCreditValue("SOFT"), 120);
    EXPECT_TRUE(shop->ExchangeCredits(QuillGames::CreditDictionary{{"SOFT", 20}},
                                      QuillGames::CreditDictionary{{"RESEARCH", 1}}, "Swap"));
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 100);
    shop->RemoveCreditChangedListener(subscription);
    shop->AddCredits("SOFT", 1, "Quest");
    // SOFT and HARD from the two adds, then two more from the exchange of SOFT for RESEARCH. The
    // add after the removal is not heard.
    EXPECT_EQ(heard.size(), 4u);

    // Reset refills the catalogue and reloads the ledger.
    auto reset = shop->Reset();
    // Reset empties the catalogue before it returns; the entries come back only once the task and
    // some frames have run.
    EXPECT_EQ(shop->BuyableCount(), 0u);
    Await(reset);
    Frames(2, 1.0 / 60);
    EXPECT_EQ(shop->BuyableCount(), 1u);
}

TEST_F(ShopTest, TheStartRowBuildsTheShopOnTheRegisteredLedger)
{
    engine::ScopedLogCapture log;
    // Without a registered ICredits the start fails with a logic_error; the same call succeeds
    // once the ledger is registered.
    EXPECT_THROW(AwaitFrames(Cretavale::StartShop()), std::logic_error);
    ServiceLocator::GameServices::RegisterService<QuillGames::ICredits>(ledger);
    AwaitFrames(Cretavale::StartShop());
    auto built = ServiceLocator::GameServices::GetService<IShop>();
    ASSERT_TRUE(built);
    std::shared_ptr<const IBuyable> buyable;
    EXPECT_TRUE(built->TryGetBuyableById("no_ads_all", buyable));
    EXPECT_TRUE(log.Contains("Initializing Shop."));
    EXPECT_TRUE(log.Contains("Shop initialized."));
}
