/*
 * Checks the credits ledger through four things that must agree after a call: the balance in
 * memory, the listeners, the analytics events and the rows in the database. The fixture's helper
 * creates a ledger on the shared provider and records the ids its listener hears. A second ledger
 * created after a restart shows what the first one stored. Later tests swap in an analytics
 * provider that adds up chosen placements, and rebuild the engine over different asset folders to
 * see how the configuration is found.
 */
#include "EconomyTestSupport.h"
#include "economy/credits/Credits.h"
#include "economy/credits/ResourcesCreditsConfigProvider.h"
#include "engine/log/Log.h"

using namespace economytest;
using QuillGames::CreditAmount;
using QuillGames::Credits;
using QuillGames::Persistence::CreditConfig;

namespace
{

class FixedConfig final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    explicit FixedConfig(std::vector<std::pair<std::string, double>> values)
    {
        auto config = std::make_shared<CreditConfig>();
        for (auto& [name, value] : values)
            config->credits.push_back({name, value});
        // The config is filled while it can still be changed and then kept as const. Each call
        // returns this same object, so a ledger that reads its configuration again finds the same
        // starting values.
        config_ = config;
    }
    std::shared_ptr<const CreditConfig> GetCreditsConfig() override { return config_; }

private:
    std::shared_ptr<const CreditConfig> config_;
};

class LedgerTest : public EconomyTest
{
protected:
    // The listener captures the fixture and appends to one shared list, so a test that looks at
    // several calls clears the list in between.
    std::shared_ptr<Credits> Ledger(std::vector<std::pair<std::string, double>> config = {})
    {
        auto ledger = Await(Credits::Create(std::make_shared<FixedConfig>(std::move(config)), provider, analytics));
        ledger->AddCreditChangedListener([this](const std::string& id) { changed.push_back(id); });
        return ledger;
    }
    std::vector<RecordingAnalytics::Event> Transactions() const { return analytics->Named("ql_virtual_transaction"); }

    std::vector<std::string> changed;
};

} // namespace

TEST_F(LedgerTest, ChangesAreReportedStoredAndHeardAsTheEdgeCasesSay)
{
    auto ledger = Ledger({{"SOFT", 20}});

    ledger->AddCredits("SOFT", 0, "Nothing");
    EXPECT_TRUE(changed.empty()) << "adding 0 changes nothing";
    EXPECT_TRUE(Transactions().empty());
    EXPECT_TRUE(CreditRows().empty()) << "a configured credit has no row until its first change";

    // A negative amount is a spend. The event carries the balance from before the change, 20,
    // together with the delta, so the new balance is 20 - 5 = 15.
    ledger->AddCredits("SOFT", -5, "Spend");
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 15);
    ASSERT_EQ(Transactions().size(), 1u);
    auto spend = Transactions().back();
    EXPECT_EQ(spend.Keys(), (std::vector<std::string>{"transaction_id", "transaction_credit", "credit_current",
                                                      "credit_delta", "transaction_source"}));
    EXPECT_EQ(spend.Text("transaction_credit"), "SOFT");
    EXPECT_EQ(spend.Number("credit_current"), 20) << "the balance before the change";
    EXPECT_EQ(spend.Number("credit_delta"), -5);
    EXPECT_EQ(spend.Text("transaction_source"), "Spend");

    ledger->AddCredits("AMBER", 3, "Found");
    EXPECT_EQ(Transactions().back().Number("credit_current"), 0) << "an id never seen starts at 0";
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"SOFT", 15}, {"AMBER", 3}}));

    // The number of keys is taken first because a lookup that inserted a default entry would still
    // return 0 and go unnoticed.
    size_t keys = ledger->CreditKeys().size();
    EXPECT_EQ(ledger->GetCreditValue("GHOST"), 0);
    EXPECT_EQ(ledger->CreditKeys().size(), keys) << "reading an unknown id creates nothing";

    // An unknown id counts as a balance of 0, which covers a need of 0 or -1 but not of 1.
    EXPECT_TRUE(ledger->PlayerHasCredits(QuillGames::CreditDictionary{{"GHOST", 0}}));
    EXPECT_TRUE(ledger->PlayerHasCredits(std::vector<CreditAmount>{{"GHOST", -1}}));
    EXPECT_FALSE(ledger->PlayerHasCredits(QuillGames::CreditDictionary{{"GHOST", 1}}));
    EXPECT_TRUE(ledger->PlayerHasCredits(QuillGames::CreditDictionary{{"SOFT", 15}})) << "exactly enough is enough";

    size_t before = Transactions().size();
    // SetCredits reports even when the value stays the same, with a delta of 0, whereas AddCredits
    // with 0 is silent.
    ledger->SetCredits("SOFT", 15, "Debug");
    ASSERT_EQ(Transactions().size(), before + 1) << "setting the same value is still reported";
    EXPECT_EQ(Transactions().back().Number("credit_delta"), 0);
    EXPECT_EQ(changed.back(), "SOFT");
}

// A refused call must leave no trace: each case runs on the same ledger, and the balances, events
// and listener calls are checked after every one. A case that changed something would also upset
// those after it.
TEST_F(LedgerTest, NoChangeTakesABalanceBelowZero)
{
    auto ledger = Ledger({{"SOFT", 20}, {"HARD", 5}});
    engine::ScopedLogCapture log;

    // Each row: what is tried, and whether it may happen.
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    const Case refused[] = {
        {"a negative add past the balance", [&] { ledger->AddCredits("SOFT", -50, "Spend"); }},
        {"one short amount of several",
         [&] {
             // SOFT would end at 20 - 21 = -1. The HARD gain listed before it must not be kept
             // either: the amounts are applied all together or not at all.
             ledger->AddCredits(std::vector<CreditAmount>{{"HARD", 1}, {"SOFT", -21}}, "Spend");
         }},
        {"the same id twice, the second step too far",
         [&] {
             // Each amount alone fits the balance of 20, but together they do not: 20 - 15 = 5,
             // then 5 - 10 = -5. The check has to follow the running balance of an id.
             ledger->AddCredits(std::vector<CreditAmount>{{"SOFT", -15}, {"SOFT", -10}}, "Spend");
         }},
        {"a negative set", [&] { ledger->SetCredits("HARD", -1, "Debug"); }},
        {"a negative gain inside an exchange",
         [&]
         {
             // The price of 1 HARD can be paid, yet the negative gain would take SOFT to 20 - 30 =
             // -10, so the gains have to be checked as well as the costs.
             EXPECT_FALSE(ledger->ExchangeCredits(QuillGames::CreditDictionary{{"HARD", 1}},
                                                  QuillGames::CreditDictionary{{"SOFT", -30}}, "Swap"));
         }},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.what);
        size_t events = Transactions().size();
        c.act();
        EXPECT_EQ(ledger->GetCreditValue("SOFT"), 20);
        EXPECT_EQ(ledger->GetCreditValue("HARD"), 5);
        EXPECT_EQ(Transactions().size(), events);
        EXPECT_TRUE(changed.empty());
    }
    // One error is logged for each refused call, five here.
    EXPECT_EQ(log.Count("refused", engine::LogLevel::Error), std::size(refused));

    ledger->AddCredits("SOFT", -20, "Spend");
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 0) << "down to exactly zero is allowed";
}

TEST_F(LedgerTest, ExchangeGainsFirstUnderOneTransactionAndOneWrite)
{
    auto ledger = Ledger({{"HARD", 10}});

    EXPECT_TRUE(ledger->ExchangeCredits(QuillGames::CreditDictionary{{"HARD", 10}},
                                        QuillGames::CreditDictionary{{"SOFT", 5000}}, "Convert"));
    // The gain is heard before the cost, whatever order the arguments have: costs come first in
    // the call, gains first in the effect.
    EXPECT_EQ(changed, (std::vector<std::string>{"SOFT", "HARD"}));
    auto events = Transactions();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Text("transaction_id"), events[1].Text("transaction_id"));
    EXPECT_EQ(events[0].Text("transaction_source"), "Convert");
    EXPECT_EQ(events[1].Number("credit_delta"), -10);
    // A balance spent down to 0 keeps its row. Without it, the next start would bring back the
    // configured 10.
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"HARD", 0}, {"SOFT", 5000}}));

    changed.clear();
    // HARD stands at 0 after the first exchange, so a price of 1 is already too much.
    EXPECT_FALSE(ledger->ExchangeCredits(std::vector<CreditAmount>{{"HARD", 1}}, std::vector<CreditAmount>{{"SOFT", 1}},
                                         "Convert"));
    EXPECT_TRUE(changed.empty()) << "a short price changes nothing";
    EXPECT_EQ(Transactions().size(), 2u);

    // Spending and receiving the same credit: the gain lands first.
    ledger->AddCredits("RESEARCH", 4, "Found");
    changed.clear();
    EXPECT_TRUE(ledger->ExchangeCredits(QuillGames::CreditDictionary{{"RESEARCH", 4}},
                                        QuillGames::CreditDictionary{{"RESEARCH", 10}}, "Recycle"));
    EXPECT_EQ(ledger->GetCreditValue("RESEARCH"), 10);
    auto last = Transactions();
    // The gain takes the balance from 4 to 14 and the cost then takes it to 10, so the two events
    // show 4 and 14 as the balance before each step.
    EXPECT_EQ(last[last.size() - 2].Number("credit_current"), 4);
    EXPECT_EQ(last[last.size() - 2].Number("credit_delta"), 10);
    EXPECT_EQ(last.back().Number("credit_current"), 14);
}

TEST_F(LedgerTest, AStoredRowWinsOverTheConfigurationAfterARestart)
{
    {
        auto ledger = Ledger({{"SOFT", 100}, {"HARD", 7}});
        // Only SOFT changes, so only SOFT gets a row. The inner scope drops this ledger before the
        // database is restarted.
        ledger->AddCredits("SOFT", 23, "Income");
    }
    Restart();
    auto ledger = Ledger({{"SOFT", 100}, {"HARD", 7}, {"RESEARCH", 2}});
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 123) << "stored";
    EXPECT_EQ(ledger->GetCreditValue("HARD"), 7) << "configured only";
    EXPECT_EQ(ledger->GetCreditValue("RESEARCH"), 2) << "new in the configuration";
    // Loading writes nothing: HARD and RESEARCH come from the configuration and still have no
    // rows.
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"SOFT", 123}}));

    // Reset reads the configuration and then the rows again over what memory holds.
    ledger->AddCredits("HARD", 1, "Gift");
    // The pending write has to reach the file before another connection edits it, so that the
    // ledger has nothing left to write over the edit.
    Flush();
    sqlite3* raw = nullptr;
    // A separate connection changes the row without the ledger knowing, so its memory still says
    // 123 until Reset reads the table.
    sqlite3_open(DatabasePath().c_str(), &raw);
    sqlite3_exec(raw, "UPDATE CreditsDAO SET CreditValue = 500 WHERE CreditId = 'SOFT'", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    Await(ledger->Reset());
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 500);
    // The configuration says 7 and the stored row 8. Getting 8 shows that the rows are applied
    // after the configuration.
    EXPECT_EQ(ledger->GetCreditValue("HARD"), 8);
}

TEST_F(LedgerTest, AWriteTheDatabaseRefusesIsLoggedAndWrittenAgainWithTheNextChange)
{
    auto ledger = Ledger();
    ledger->AddCredits("SOFT", 10, "Income");
    // The first balance must be stored before the trigger exists, so that the file holds a known
    // SOFT of 10 to compare with later.
    Flush();
    // The file refuses any further SOFT row.
    Await(provider->CachedDatabase()->Execute(
        "CREATE TRIGGER refuse_soft BEFORE INSERT ON CreditsDAO WHEN NEW.CreditId = 'SOFT' "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    {
        engine::ScopedLogCapture log;
        // The exchange changes two rows, SOFT to 6 and HARD to 1, and the trigger refuses only the
        // SOFT one.
        ledger->ExchangeCredits(QuillGames::CreditDictionary{{"SOFT", 4}}, QuillGames::CreditDictionary{{"HARD", 1}},
                                "Convert");
        Flush();
        // The order of the ids in the message is not fixed, so either order passes.
        EXPECT_TRUE(log.Contains("Credit balances were not stored (HARD, SOFT)", engine::LogLevel::Error) ||
                    log.Contains("Credit balances were not stored (SOFT, HARD)", engine::LogLevel::Error));
    }
    // Memory keeps the new balance although the write failed. In the file there is no HARD row
    // either, because one refused row undoes the whole write.
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 6);
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"SOFT", 10}})) << "the exchange was stored not at all";

    Await(provider->CachedDatabase()->Execute("DROP TRIGGER refuse_soft"));
    engine::ScopedLogCapture log;
    // This call changes only RESEARCH, but the balances that failed earlier are written along with
    // it, so the file catches up with memory.
    ledger->AddCredits("RESEARCH", 2, "Found");
    EXPECT_TRUE(log.Contains("Writing again credit balances", engine::LogLevel::Warning));
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"SOFT", 6}, {"HARD", 1}, {"RESEARCH", 2}}));
}

TEST_F(LedgerTest, AThrowingListenerDoesNotCutAnExchangeInHalf)
{
    auto ledger = Ledger({{"HARD", 3}});
    // The throwing listener is added after the recording one and is called once for each changed
    // id, hence two log entries. The exception is logged and not passed on to the caller.
    ledger->AddCreditChangedListener([](const std::string&) { throw std::runtime_error("label gone"); });
    engine::ScopedLogCapture log;
    EXPECT_TRUE(ledger->ExchangeCredits(QuillGames::CreditDictionary{{"HARD", 3}},
                                        QuillGames::CreditDictionary{{"SOFT", 900}}, "Convert"));
    EXPECT_EQ(ledger->GetCreditValue("HARD"), 0);
    EXPECT_EQ(ledger->GetCreditValue("SOFT"), 900);
    EXPECT_EQ(changed, (std::vector<std::string>{"SOFT", "HARD"}));
    EXPECT_EQ(log.Count("label gone"), 2u);
    EXPECT_EQ(CreditRows(), (std::map<std::string, double>{{"HARD", 0}, {"SOFT", 900}}));
}

TEST_F(LedgerTest, SeveralAmountsShareOneTransactionIdAndToDictRefusesARepeatedName)
{
    auto ledger = Ledger();
    ledger->AddCredits(QuillGames::CreditDictionary{{"HARD", 2}, {"SOFT", 300}}, "Bundle");
    auto events = Transactions();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Text("transaction_id"), events[1].Text("transaction_id"));
    // Two amounts give two events, but the id is drawn once for the call, which lets the events be
    // matched later.
    EXPECT_EQ(analytics->ids, 1) << "one id drawn for the call";

    EXPECT_EQ(CreditAmount::ToDict({{"A", 1}, {"B", 2}}), (std::map<std::string, double>{{"A", 1}, {"B", 2}}));
    // A repeated name throws instead of being summed or letting the last value win, so no amount
    // is lost unnoticed.
    EXPECT_THROW(CreditAmount::ToDict({{"A", 1}, {"A", 2}}), std::invalid_argument);
}

namespace
{
// Transactions from the listed placements are held back and added up by the ledger. They are
// reported when the event is raised for a credit and a placement.
class Accumulate final : public QuillGames::Analytics::IAnalyticsSettingsProvider
{
public:
    explicit Accumulate(std::shared_ptr<QuillGames::IAnalytics> analytics) : analytics_(std::move(analytics)) {}
    std::shared_ptr<QuillGames::IAnalytics> Analytics() override { return analytics_; }
    std::vector<std::string> CumulativeTransactionsPlacements() override { return {"Income"}; }
    engine::Event<const std::string&, const std::string&>& OnLogCumulativeTransaction() override { return ask; }
    // Public so that a test can raise it. The ledger subscribes to this very object through the
    // reference, so the provider has to outlive its use.
    engine::Event<const std::string&, const std::string&> ask;

private:
    std::shared_ptr<QuillGames::IAnalytics> analytics_;
};
} // namespace

TEST_F(LedgerTest, ChosenPlacementsAreAddedUpUntilTheProviderAsks)
{
    auto settings = std::make_shared<Accumulate>(analytics);
    // Created directly and not through the fixture's helper, because the ledger takes the settings
    // provider here in place of the plain analytics object.
    auto ledger = Await(Credits::Create(std::make_shared<FixedConfig>(std::vector<std::pair<std::string, double>>{}),
                                        provider, settings));
    ledger->AddCredits("SOFT", 5, "Income");
    ledger->AddCredits("SOFT", 7, "Income");
    ledger->AddCredits("SOFT", 1, "Quest");
    ASSERT_EQ(Transactions().size(), 1u) << "only the other placement is reported at once";

    settings->ask.Invoke("SOFT", "Income");
    ASSERT_EQ(Transactions().size(), 2u);
    // Only the held amounts count: 5 + 7 = 12. The balance also includes the quest's 1, so it
    // stands at 13.
    EXPECT_EQ(Transactions().back().Number("credit_delta"), 12);
    EXPECT_EQ(Transactions().back().Number("credit_current"), 13) << "the balance at the moment of the report";
    // A report empties its total, so asking again adds no event, and neither does asking for a
    // credit that never changed.
    settings->ask.Invoke("SOFT", "Income");
    settings->ask.Invoke("HARD", "Income");
    EXPECT_EQ(Transactions().size(), 2u) << "nothing added up since";

    ledger->AddCredits("SOFT", 3, "Income");
    Await(ledger->Reset());
    settings->ask.Invoke("SOFT", "Income");
    EXPECT_EQ(Transactions().size(), 2u) << "Reset drops the totals";
    // Reset must not add a second subscription; with two handlers the count would be 2.
    EXPECT_EQ(settings->ask.Count(), 1u) << "and listens once again";
}

TEST_F(LedgerTest, ThePackagesOwnProviderNeedsExactlyOneConfiguration)
{
    auto assets = DataDir() / "assets";
    auto restartOn = [&]
    {
        // The order matters: the database is closed first, then the old engine is destroyed, and
        // only then is the next one built, so two engines never exist at once.
        CloseDatabase();
        engine_.reset();
        engine::EngineOptions options;
        options.dataDir = DataDir();
        options.assetsDir = assets;
        options.clock = clock_;
        engine_ = std::make_unique<engine::Engine>(options);
        // The call is static and acts on state shared by all instances. Without it, the next
        // lookup could answer from the previous asset folder.
        QuillGames::Persistence::ResourcesCreditsConfigProvider::Reset();
    };
    // The folder exists but holds no config, so the failure comes from the missing asset and not
    // from a missing folder.
    std::filesystem::create_directories(assets / "Resources");
    restartOn();
    QuillGames::Persistence::ResourcesCreditsConfigProvider missing;
    try
    {
        missing.GetCreditsConfig();
        // Reached only when nothing was thrown; without this line the test would pass silently.
        ADD_FAILURE() << "no configuration must fail";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Could not find any CreditConfig. Create a config asset at the resources folder.");
    }

    Write(assets / "Resources/CreditConfig/A.json",
          R"({"$type": "CreditConfig", "credits": [{"Name": "SOFT", "Value": 5}]})");
    restartOn();
    auto one = QuillGames::Persistence::ResourcesCreditsConfigProvider().GetCreditsConfig();
    ASSERT_EQ(one->credits.size(), 1u);
    EXPECT_EQ(one->credits[0].Value, 5);

    // The second file lists no credits and still counts, because the number of config files is
    // what matters. A.json is still in place from the step before.
    Write(assets / "Resources/CreditConfig/B.json", R"({"$type": "CreditConfig", "credits": []})");
    restartOn();
    try
    {
        QuillGames::Persistence::ResourcesCreditsConfigProvider().GetCreditsConfig();
        ADD_FAILURE() << "two configurations must fail";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Multiple CreditConfig files found. Please remove exceeding configs.");
    }
    // Clears the shared state again so that later tests do not inherit a lookup made on this
    // test's folders.
    QuillGames::Persistence::ResourcesCreditsConfigProvider::Reset();
}
