/*
 * Checks how income reaches a vault, how the vault holds and stores it, and how it is paid out to
 * the ledger. Gatherers raise amounts, the vault adds what fits under its capacity, saves it and
 * tells its listeners, and WithdrawAll moves the sum into the ledger. Two clocks matter: online
 * income follows game time, moved by Frames, while offline income follows the wall clock, moved by
 * clock_->Advance, and neither call moves the other. Vaults built in one test share one database
 * row, so a later vault starts from what an earlier one stored unless the test resets it.
 */
#include "EconomyTestSupport.h"
#include "economy/credits/Credits.h"
#include "economy/income-vault/AppResumeNotifier.h"
#include "economy/income-vault/CreditIncomeVault.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/IncomeVaultStart.h"
#include "economy/income-vault/MuseumSafe.h"
#include "economy/income-vault/OfflineIncomeGatherer.h"
#include "economy/income-vault/OnlineIncomeGatherer.h"
#include "economy/income-vault/OnlineMonitor.h"
#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"
#include "services/remote-config/IRemoteConfig.h"
#include "support/FakeRemoteConfig.h"

using namespace economytest;
using namespace QuillGames::IncomeVault;

namespace
{

// Gives the ledger a default-made config, so SOFT starts at 0 and the withdrawal test can read its
// 80 as exactly 40 x 2.
class EmptyWallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        return std::make_shared<QuillGames::Persistence::CreditConfig>();
    }
};

// A gatherer the test drives.
class HandGatherer final : public IncomeGatherer
{
public:
    // Only counts the call, which shows that building a vault starts its gatherers. Income arrives
    // when a test calls RaiseOnGather itself.
    void Start() override { ++starts; }
    int starts = 0;
};

class VaultTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // The timer factory has to be registered before a test builds a gatherer that runs on the
        // frame clock.
        StartTimers();
        ledger = Await(QuillGames::Credits::Create(std::make_shared<EmptyWallet>(), provider, analytics));
        save = Await(IncomeVaultSave::Create(provider));
    }
    void TearDown() override
    {
        // The vault and the gatherers it holds are released while the database and the services
        // still exist.
        vault.reset();
        EconomyTest::TearDown();
    }

    // Builds a vault for SOFT and replaces the previous one. The listener is added after Create,
    // so income paid while the vault is being built does not count in updates. That counter is not
    // reset here and runs on from one vault to the next. The vault is given the same capacity
    // object that the fixture keeps, so a test can change the limit later.
    std::shared_ptr<CreditIncomeVault> Vault(int32_t capacityValue,
                                             std::vector<std::shared_ptr<IncomeGatherer>> gatherers)
    {
        capacity = std::make_shared<FixedCapacity>(capacityValue);
        vault = CreditIncomeVault::Create(ledger, "SOFT", std::move(gatherers), save, capacity);
        vault->AddStoredAmountUpdateListener([this] { ++updates; });
        return vault;
    }
    // Rows waits for queued writes before it reads, so this sees what the vault has just saved. A
    // missing row reads as 0, because the map's operator[] inserts one.
    double Stored() { return Rows("IncomeVaultDao", "VaultId", "StoredAmount")["CreditVault_SOFT"]; }
    // Must run before Monitor() is used, and before a vault with an offline gatherer is built. The
    // notifier and the database provider are in place before the monitor starts.
    void StartMonitor()
    {
        Await(Cretavale::StartAppResumeNotifier());
        ServiceLocator::GameServices::RegisterService<QuillGames::Database::IDatabaseProvider>(provider);
        Await(Cretavale::StartOnlineMonitor());
    }
    std::shared_ptr<OnlineMonitor> Monitor() { return ServiceLocator::GameServices::GetService<OnlineMonitor>(); }

    std::shared_ptr<QuillGames::Credits> ledger;
    std::shared_ptr<IncomeVaultSave> save;
    std::shared_ptr<FixedCapacity> capacity;
    std::shared_ptr<CreditIncomeVault> vault;
    int updates = 0;
};

} // namespace

TEST_F(VaultTest, ArrivalsFillUpToTheCapacityAndAFullVaultTakesNothing)
{
    // Stored before the vault is built, because the vault reads its row at creation.
    save->StoreInVault("CreditVault_SOFT", 90);
    auto hand = std::make_shared<HandGatherer>();
    Vault(100, {hand});
    EXPECT_EQ(vault->VaultId(), "CreditVault_SOFT");
    EXPECT_EQ(hand->starts, 1);

    hand->RaiseOnGather(5);
    EXPECT_EQ(vault->Amount(), 95);
    EXPECT_TRUE(analytics->Named("ql_vault_full").empty());
    // 95 + 10 would be 105, so 5 are taken and the other 5 are lost. Reaching the limit is what
    // sends the full event, which is why the arrival of 5 before it sent none.
    hand->RaiseOnGather(10);
    EXPECT_EQ(vault->Amount(), 100);
    EXPECT_EQ(Stored(), 100) << "only the 5 that fit were stored";
    auto full = analytics->Named("ql_vault_full");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].Text("vault_id"), "CreditVault_SOFT");
    EXPECT_EQ(full[0].Number("current_capacity"), 100);
    EXPECT_EQ(updates, 2);

    hand->RaiseOnGather(3);
    EXPECT_EQ(updates, 2) << "a full vault tells no one";
    EXPECT_EQ(analytics->Named("ql_vault_full").size(), 1u);

    // A capacity upgrade counts at once; exactly the free room fills the vault.
    capacity->value = 120;
    // The vault holds 100 of 120, so 20 fits exactly. It becomes full anew and reports a second
    // time.
    hand->RaiseOnGather(20);
    EXPECT_EQ(vault->Amount(), 120);
    EXPECT_EQ(analytics->Named("ql_vault_full").size(), 2u);
}

TEST_F(VaultTest, TheLoadedAmountIsHeldWithinTheCapacityAndStoredSo)
{
    // A loaded amount is brought into 0 to capacity and the corrected value is written back: 250
    // becomes 100 and -40 becomes 0, in the row too. A capacity of 0 is the exception: the vault
    // shows 0, but the row keeps its 70.
    const struct
    {
        int32_t stored, capacity, loaded;
        double row;
    } cases[] = {{250, 100, 100, 100}, {-40, 100, 0, 0}, {60, 100, 60, 60}, {70, 0, 0, 70}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, capacity " + std::to_string(c.capacity));
        save->SetAmountInVault("CreditVault_SOFT", c.stored);
        Vault(c.capacity, {});
        EXPECT_EQ(vault->Amount(), c.loaded);
        EXPECT_EQ(Stored(), c.row);
        // Arrivals count from what was loaded.
        if (c.capacity > c.loaded)
        {
            // Shows that the correction took hold: after -40 was loaded as 0, adding 1 stores 1
            // and not -39. Rows with no free room skip this.
            vault->OnStoredAmountIncrease(1);
            EXPECT_EQ(Stored(), c.loaded + 1);
        }
    }
}

TEST_F(VaultTest, OnlineIncomeCarriesItsFractionsOnTheFrameClock)
{
    // Each interval earns perMinute x interval / 60. At 1 per minute every 30 seconds the
    // remainder goes 0.5, 1.0, 1.5: the second interval pays nothing, the third pays 1 and keeps
    // 0.5.
    const struct
    {
        int32_t perMinute, interval;
        std::vector<int32_t> amounts; // the vault's amount after each interval
    } cases[] = {
        {7, 60, {7, 14, 21}},
        {1, 25, {0, 0, 1, 1, 2}}, // remainders 0.42, 0.83, 1.25 -> 1 (0.25 left), 0.67, 1.08 -> 1
        {1, 30, {0, 0, 1, 1, 2}}, // a remainder of exactly 1.0 waits until it exceeds 1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.perMinute) + "/min every " + std::to_string(c.interval) + " s");
        save->SetAmountInVault("CreditVault_SOFT", 0);
        auto online = std::make_shared<OnlineIncomeGatherer>(c.interval, c.perMinute);
        Vault(1000, {online});
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.amounts.size(); ++i)
        {
            // Four frames of 0.25 s per second of the interval make up exactly one interval. A
            // quarter has an exact binary form, so the frame times add up without rounding.
            Frames(c.interval * 4, 0.25);
            seen.push_back(vault->Amount());
        }
        EXPECT_EQ(seen, c.amounts);
        // Released before the next row sets the stored amount to 0, so the old vault cannot add to
        // it.
        vault.reset();
    }
}

TEST_F(VaultTest, TheOnlineRateFollowsTheIncomeFeed)
{
    auto income = std::make_shared<engine::Event<int32_t>>();
    auto online = std::make_shared<OnlineIncomeGatherer>(60, 10, income);
    Vault(1000, {online});
    Frames(60, 1.0);
    EXPECT_EQ(vault->Amount(), 10);
    // The new rate counts from the next interval on: 10 are already stored and 25 more make 35.
    income->Invoke(25);
    Frames(60, 1.0);
    EXPECT_EQ(vault->Amount(), 35);
    // The test and the vault both hold the gatherer, so both references have to go before it is
    // destroyed and leaves the feed.
    online.reset();
    vault.reset();
    EXPECT_EQ(income->Count(), 0u) << "a gatherer that goes stops following";
    // A feed that goes first leaves a gatherer that still works at its last rate.
    auto shortFeed = std::make_shared<engine::Event<int32_t>>();
    auto follower = std::make_shared<OnlineIncomeGatherer>(60, 10, shortFeed);
    shortFeed.reset();
    Vault(1000, {follower});
    Frames(60, 1.0);
    // The new vault loads the 35 its predecessor stored, and one interval at the starting rate
    // adds 10.
    EXPECT_EQ(vault->Amount(), 35 + 10);
}

TEST_F(VaultTest, OfflineIncomePaysOnlyBeyondThirtySeconds)
{
    const struct
    {
        // The payment is seconds away x perMinute / 60, cut to a whole number: 31 x 100 / 60 =
        // 51.67 pays 51, and 31 x 1 / 60 = 0.52 pays 0. Exactly 30 seconds pays nothing, and
        // neither does a clock that was set back, as in the -600 row.
        int away;
        int32_t perMinute;
        int raised; // -1: nothing raised
    } cases[] = {{30, 100, -1}, {31, 100, 51}, {31, 1, 0}, {3600, 12, 720}, {-600, 100, -1}};
    StartMonitor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.away) + " s away at " + std::to_string(c.perMinute) + "/min");
        save->SetAmountInVault("CreditVault_SOFT", 0);
        // Marks the present as the last time online, so that building the vault below finds no
        // absence left over from the row before.
        Monitor()->UpdateLastOnlineTimeToNow();
        auto offline = std::make_shared<OfflineIncomeGatherer>(c.perMinute);
        std::vector<int32_t> raised;
        // Added before the vault is built, so a payment raised during the build would be seen as
        // well.
        offline->AddGatherListener([&](int32_t amount) { raised.push_back(amount); });
        Vault(100000, {offline});
        EXPECT_TRUE(raised.empty()) << "no time away yet";
        updates = 0;
        clock_->Advance(std::chrono::seconds(c.away));
        offline->TryGather(); // as a return from the background does
        if (c.raised < 0)
        {
            EXPECT_TRUE(raised.empty());
            EXPECT_EQ(updates, 0);
            continue;
        }
        EXPECT_EQ(raised, std::vector<int32_t>{c.raised});
        EXPECT_EQ(vault->Amount(), c.raised);
        EXPECT_EQ(updates, 1) << "a payment of 0 is still stored and told";
        EXPECT_EQ(Monitor()->GetLastOnlineTime(), QuillGames::EpochTime::Epoch::Now()) << "paid up to now";
        vault.reset();
    }

    // Building the vault pays the time since the last run at once.
    save->SetAmountInVault("CreditVault_SOFT", 0);
    Monitor()->UpdateLastOnlineTimeToNow();
    clock_->Advance(std::chrono::seconds(31));
    Vault(100000, {std::make_shared<OfflineIncomeGatherer>(100)});
    EXPECT_EQ(vault->Amount(), 51);
}

TEST_F(VaultTest, APauseSoonAfterAResumeDoesNotPayTheFirstAbsenceTwice)
{
    StartMonitor();
    // 60 per minute is one per second, so the amounts below can be read as seconds away.
    auto offline = std::make_shared<OfflineIncomeGatherer>(60);
    Vault(1000000, {offline});
    EXPECT_EQ(vault->Amount(), 0) << "a first start pays nothing";

    Engine().SetPaused(true);
    clock_->Advance(std::chrono::seconds(600));
    Engine().SetPaused(false);
    EXPECT_EQ(vault->Amount(), 600);

    // Back in the background 2 seconds later, before the monitor's own 5-second update.
    clock_->Advance(std::chrono::seconds(2));
    // The wall clock and the game clock are moved by the same 2 seconds, one after the other, as
    // real play would move both.
    Frames(2, 1.0);
    Engine().SetPaused(true);
    clock_->Advance(std::chrono::seconds(100));
    Engine().SetPaused(false);
    // The absence counts from the second pause. Counted from the first resume it would be 102
    // seconds and the vault would hold 702.
    EXPECT_EQ(vault->Amount(), 700) << "only the second absence is paid";

    // The monitor writes the time every 5 seconds of game time.
    clock_->Advance(std::chrono::seconds(50));
    // 20 x 0.25 s is 5 seconds of game time, enough for one write. The wall clock stands still
    // meanwhile, so the stored time can be compared with Now() for equality.
    Frames(20, 0.25);
    EXPECT_EQ(Rows("OnlineMonitorDao", "Id", "LastOnlineTime")["0"], QuillGames::EpochTime::Epoch::Now());
}

TEST_F(VaultTest, WithdrawalPaysTheMultipleAndEmptiesTheVault)
{
    save->SetAmountInVault("CreditVault_SOFT", 40);
    Vault(100, {});
    // The multiple applies to what the ledger receives, 40 x 2 = 80, while the event reports the
    // 40 taken from the vault.
    vault->WithdrawAll(2);
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 80);
    EXPECT_EQ(analytics->Named("ql_virtual_transaction").back().Text("transaction_source"),
              "CreditIncomeVault: CreditVault_SOFT");
    auto withdraw = analytics->Named("ql_vault_withdraw");
    ASSERT_EQ(withdraw.size(), 1u);
    // Compares whole vectors, so the order of the keys counts as well as their names.
    EXPECT_EQ(withdraw[0].Keys(),
              (std::vector<std::string>{"vault_id", "multiplier", "amount_collected", "current_capacity"}));
    EXPECT_EQ(withdraw[0].Number("multiplier"), 2);
    EXPECT_EQ(withdraw[0].Number("amount_collected"), 40);
    EXPECT_EQ(vault->Amount(), 0);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(updates, 1);

    vault->WithdrawAll(1);
    EXPECT_EQ(analytics->Named("ql_vault_withdraw").size(), 2u) << "an empty vault still reports";
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 80);

    engine::ScopedLogCapture log;
    // A negative multiple is turned down with an error in the log and sends no withdraw event.
    vault->WithdrawAll(-1);
    EXPECT_TRUE(log.Contains("refused", engine::LogLevel::Error));
    EXPECT_EQ(analytics->Named("ql_vault_withdraw").size(), 2u);
}

TEST_F(VaultTest, TheRegistryFindsVaultsByIdAndRefusesTwoWithOne)
{
    Vault(10, {});
    auto registry = IncomeService::Create({vault});
    std::shared_ptr<IIncomeVault> found;
    EXPECT_TRUE(registry->TryGetVault("CreditVault_SOFT", found));
    EXPECT_EQ(found, vault);
    EXPECT_FALSE(registry->TryGetVault("CreditVault_HARD", found));
    // A failed lookup clears the result: found still pointed to the vault from the lookup before.
    EXPECT_EQ(found, nullptr);
    EXPECT_THROW(IncomeService::Create({vault, vault}), std::invalid_argument);
}

TEST_F(VaultTest, TheMuseumSafeIsBuiltOnTheShippedCapacityTable)
{
    StartMonitor();
    // The shipped defaults, as the remote configuration serves them offline.
    auto defaults = std::make_shared<testing_support::FakeRemoteConfig>();
    defaults->shippedDefaults = true;
    int level = 1;
    auto income = std::make_shared<engine::Event<int32_t>>();
    // 12 is the income per minute and 60 the interval in seconds. The level is read through a
    // lambda that refers to the local variable, so a later change to level is seen without
    // building the safe again, and level has to outlive those calls.
    auto safe = Await(Cretavale::MuseumSafe::Create(ledger, provider, defaults,
                                                    {12, 60, income, [&] { return level; }}));
    EXPECT_EQ(safe->VaultId(), Cretavale::IncomeVaultIds::SC);
    EXPECT_EQ(safe->Capacity().GetValueAtCurrentLevel(), 1200);
    EXPECT_EQ(safe->Gatherers().size(), 2u);
    EXPECT_FALSE(safe->Capacity().IsUpgradeAvailable());
    level = 3;
    EXPECT_TRUE(safe->Capacity().IsUpgradeAvailable());
    std::shared_ptr<IIncomeVault> registered;
    // Create also puts the safe in the registry among the game services, where other code finds it
    // by id.
    ASSERT_TRUE(ServiceLocator::GameServices::GetService<IncomeService>()->TryGetVault("CreditVault_SOFT", registered));
    EXPECT_EQ(registered, safe);

    // One interval of game time pays 12. The wall clock has not moved, so the offline gatherer
    // adds nothing.
    Frames(60, 1.0);
    EXPECT_EQ(safe->Amount(), 12);
}
