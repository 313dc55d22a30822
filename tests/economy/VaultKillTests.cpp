// A collect of the safe killed at random moments: the file holds the state before it or after it, never the coins
// paid with the vault still full (paid again at the next start) nor the vault emptied without the payment.
#include "EconomyTestSupport.h"
#include "economy/credits/Credits.h"
#include "economy/income-vault/CreditIncomeVault.h"
#include "economy/income-vault/IncomeVaultSave.h"
#include "support/KilledChild.h"
#include "support/TestEngine.h"

#include <cmath>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace economytest;

namespace
{

class EmptyWallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        return std::make_shared<QuillGames::Persistence::CreditConfig>();
    }
};

template <class T> T Wait(const engine::Task<T>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return task.Result();
}

// The child fills the vault with n coins and collects them, for n = 1, 2, 3, ..., as fast as it can; after fill n
// the file should hold SOFT = 1 + ... + (n - 1) and the vault n, after its collect SOFT = 1 + ... + n and 0.
[[noreturn]] void CollectUntilKilled(const std::string& path, int pipeOut)
{
    engine::Executor executor;
    // A run of its own: an earlier test's quit does not close this database.
    QuillGames::ThreadingUtility::MainThreadInitialize();
    auto provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
        "GamePersistence", path, QuillGames::Database::DataMigrationOptions::Ignore, false,
        QuillGames::Database::DataMigrationSettings{});
    Wait(provider->Initialized());
    auto ledger = Wait(QuillGames::Credits::Create(std::make_shared<EmptyWallet>(), provider,
                                                   std::make_shared<testing_support::RecordingAnalytics>()));
    auto save = Wait(QuillGames::IncomeVault::IncomeVaultSave::Create(provider));
    auto vault = QuillGames::IncomeVault::CreditIncomeVault::Create(ledger, "SOFT", {}, save,
                                                                    std::make_shared<FixedCapacity>(1000000000));
    bool told = false;
    for (int n = 1; n < 40000; ++n)
    {
        vault->OnStoredAmountIncrease(n);
        vault->WithdrawAll(1);
        if (!told)
        {
            char ready = 1;
            told = ::write(pipeOut, &ready, 1) == 1;
        }
        if (n % 16 == 0)
            engine::Executor::OnThisThread()->Drain();
    }
    ::_exit(0);
}

std::optional<double> ReadValue(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::optional<double> value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

// A headless engine in the parent, so the child (its copy) can start a run of its own.
class VaultKillTest : public testing_support::EngineTest
{
};

TEST_F(VaultKillTest, AKilledCollectLeavesTheSafeFullOrPaidNeverBoth)
{
    testing_support::TempFolder folder;
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> pause(0, 60000);
    const int rounds = 40;
    int roundsWithCollects = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string path = (folder.path() / ("Kill-" + std::to_string(round) + ".db")).string();
        const auto child = testing_support::ForkAndKill([&](int ready) { CollectUntilKilled(path, ready); },
                                                        std::chrono::microseconds(pause(random)));
        ASSERT_TRUE(child.started) << "the child did not start collecting";
        ASSERT_TRUE(child.killed) << "the child ended before it was killed";

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        std::string check;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        const double soft = ReadValue(db, "SELECT CreditValue FROM CreditsDAO WHERE CreditId = 'SOFT'").value_or(0);
        const double inVault =
            ReadValue(db, "SELECT StoredAmount FROM IncomeVaultDao WHERE VaultId = 'CreditVault_SOFT'").value_or(0);
        sqlite3_close(db);
        EXPECT_EQ(check, "ok");

        // SOFT is 1 + ... + m for the m collects stored; the vault holds nothing, or the next fill, m + 1.
        const auto collects = static_cast<int64_t>((std::sqrt(8 * soft + 1) - 1) / 2);
        EXPECT_EQ(static_cast<double>(collects * (collects + 1) / 2), soft) << "SOFT " << soft;
        EXPECT_TRUE(inVault == 0 || inVault == static_cast<double>(collects + 1))
            << "SOFT " << soft << " with " << inVault << " in the vault";
        roundsWithCollects += collects > 0;
    }
    EXPECT_GT(roundsWithCollects, rounds / 2) << "most kills must land after some collects were stored";
}
