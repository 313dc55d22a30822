/*
 * Kills a child process while it exchanges credits and checks that the SQLite file it leaves
 * behind holds only whole exchanges. In each round the child opens a new database, signals over a
 * pipe after its first exchange call and is killed after a random pause. The parent then reads the
 * file with plain SQLite calls and compares the gains with the HARD that was spent.
 */
#include "EconomyTestSupport.h"
#include "support/KilledChild.h"
#include "economy/credits/Credits.h"
#include "support/RecordingAnalytics.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace economytest;

namespace
{
// Larger than the 900000 turns of the child's loop at 1 HARD each, so the price can always be
// paid.
constexpr double StartingHard = 1000000;
constexpr double SoftPerExchange = 500;
constexpr double ResearchPerExchange = 2;

class StartingWallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        auto config = std::make_shared<QuillGames::Persistence::CreditConfig>();
        config->credits.push_back({"HARD", StartingHard});
        return config;
    }
};

// The child has no frame loop, so this wait drains the thread's executor itself and sleeps briefly
// when nothing was queued.
template <class T> T Wait(const engine::Task<T>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return task.Result();
}

// The child opens the database only after the fork and exchanges 1 HARD for SOFT and RESEARCH as fast as it can,
// telling the parent once the first exchange is done.
[[noreturn]] void ExchangeUntilKilled(const std::string& path, int pipeOut)
{
    engine::Executor executor;
    auto provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
        "GamePersistence", path, QuillGames::Database::DataMigrationOptions::Ignore, false,
        QuillGames::Database::DataMigrationSettings{});
    Wait(provider->Initialized());
    auto ledger = Wait(
        QuillGames::Credits::Create(std::make_shared<StartingWallet>(), provider, std::make_shared<testing_support::RecordingAnalytics>()));
    bool told = false;
    for (int i = 0; i < 900000; ++i)
    {
        ledger->ExchangeCredits(
            QuillGames::CreditDictionary{{"HARD", 1}},
            QuillGames::CreditDictionary{{"SOFT", SoftPerExchange}, {"RESEARCH", ResearchPerExchange}},
            "shop_buy_pack");
        if (!told && i == 0)
        {
            char ready = 1;
            told = ::write(pipeOut, &ready, 1) == 1;
        }
        // Draining now and then lets queued work run on this thread without slowing each exchange.
        if (i % 64 == 0)
            engine::Executor::OnThisThread()->Drain();
    }
    ::_exit(0);
}

struct Stored
{
    // Empty means that no row was stored, which is different from a stored 0: a HARD balance
    // without a row still stands at its configured start.
    std::optional<double> hard, soft, research;
};

Stored Read(const std::string& path, std::string& check)
{
    Stored stored;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    // If the kill came before the table existed, prepare fails and leaves the statement null.
    // Finalizing null does nothing, and the empty values count as zero exchanges.
    if (sqlite3_prepare_v2(db, "SELECT CreditId, CreditValue FROM CreditsDAO", -1, &stmt, nullptr) == SQLITE_OK)
    {
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            std::string id = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            double value = sqlite3_column_double(stmt, 1);
            if (id == "HARD")
                stored.hard = value;
            else if (id == "SOFT")
                stored.soft = value;
            else if (id == "RESEARCH")
                stored.research = value;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return stored;
}
} // namespace

// No connection is open in this process when it forks; each round starts from a fresh file.
TEST(CreditsKillTest, AKilledExchangeNeverKeepsTheGainWithoutTheCost)
{
    testing_support::TempFolder folder;
    // The fixed seed gives the same pauses on each run; where a kill lands still depends on
    // timing.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pause(0, 60000);
    const int rounds = 40;
    int roundsWithProgress = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string path = (folder.path() / ("Kill-" + std::to_string(round) + ".db")).string();
        // Anywhere from at once to 60 ms into the exchanges (a burst commits at least every 25 ms).
        const auto child = testing_support::ForkAndKill([&](int ready) { ExchangeUntilKilled(path, ready); },
                                                        std::chrono::microseconds(pause(random)));
        ASSERT_TRUE(child.started) << "the child did not start exchanging";
        ASSERT_TRUE(child.killed) << "the child ended before it was killed";

        std::string check;
        Stored stored = Read(path, check);
        EXPECT_EQ(check, "ok");
        // Every stored state is a whole number of exchanges: as many gains as costs.
        double exchanges = StartingHard - stored.hard.value_or(StartingHard);
        // If HARD stands at 999990, ten exchanges were stored, so SOFT must be 5000 and RESEARCH
        // 20. These are whole numbers that a double holds exactly, so plain equality is right.
        EXPECT_EQ(stored.soft.value_or(0), exchanges * SoftPerExchange)
            << "HARD " << stored.hard.value_or(StartingHard);
        EXPECT_EQ(stored.research.value_or(0), exchanges * ResearchPerExchange);
        roundsWithProgress += exchanges > 0;
    }
    // A file without any exchange passes the checks above, so this keeps the test from succeeding
    // on empty files alone.
    EXPECT_GT(roundsWithProgress, rounds / 2) << "most kills must land after some exchanges were stored";
}
