// The cost of a credit change to the caller, and how fast changes reach the database next to raw SQLite.
#include "database/DatabaseProvider.h"
#include "economy/credits/ICredits.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/async/Executor.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

using namespace QuillGames;

namespace
{

// An analytics backend that records the last events handed to it, as a sink of a real pipeline would.
class RecordingAnalytics final : public IAnalytics
{
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) override
    {
        auto& slot = ring[next++ % ring.size()];
        slot.name = eventName;
        slot.parameters = eventParameters;
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void SetUserId(const std::string&) override {}
    std::vector<std::string> GetUserIds() override { return {}; }
    std::string GenerateUniqueString() override { return "bench-" + std::to_string(++ids); }
    void SetUserTrackingConsent(bool) override {}

    struct Recorded
    {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    std::array<Recorded, 1024> ring;
    size_t next = 0;
    uint64_t ids = 0;
};

std::string FreshPath(const char* name)
{
    auto path = std::filesystem::temp_directory_path() / (std::string("cretavale-economy-bench-") + name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// The least of the repetitions: on a shared machine the median carries other processes' load.
double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Waits the way the game's main thread does, without spinning: a waiter that yields in a loop takes the core
// the database worker needs.
template <class T> T Await(const engine::Task<T>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return task.Result();
}

struct Ledger
{
    explicit Ledger(const char* name, std::shared_ptr<IAnalytics> analytics)
    {
        provider = std::make_shared<Database::DatabaseProvider>("GamePersistence", FreshPath(name),
                                                                Database::DataMigrationOptions::Ignore, false,
                                                                Database::DataMigrationSettings{});
        Await(provider->Initialized());
        service = Await(Cretavale::CreditsService::Create(provider, std::move(analytics)));
    }
    ~Ledger()
    {
        Flush();
        service.reset();
    }
    void Flush() { Await(provider->CachedDatabase()->Execute("SELECT 1")); }

    // The main thread's executor: first in, last out, so nothing posted outlives it.
    engine::Executor executor;
    // The credits register their ledger with the run's services, as at the game's start.
    ServiceLocator::ServiceContainer services;
    std::shared_ptr<Database::DatabaseProvider> provider;
    std::shared_ptr<Cretavale::CreditsService> service;
};

// The caller's side of one change: the balance in memory, the analytics event handed over, the row queued.
void BM_CreditChange(benchmark::State& state)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::shared_ptr<IAnalytics> analytics;
    if (state.range(0) == 0)
        analytics = std::make_shared<RecordingAnalytics>();
    else
        analytics = std::make_shared<AnalyticsService>(); // validation and the log line, no backends
    Ledger ledger("change", analytics);
    const char* currencies[] = {"SOFT", "HARD", "RESEARCH", "SCIENTISTS"};
    constexpr int Batch = 1000;
    int turn = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i)
            ledger.service->AddCredits(currencies[++turn & 3], 1, "Income");
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / Batch);
        ledger.Flush(); // not timed
    }
    state.SetLabel(state.range(0) == 0 ? "recording analytics" : "AnalyticsService");
}
BENCHMARK(BM_CreditChange)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

// 10,000 changes, each to its own credit so that every one is a row of its own, from the first call until the
// database holds them all.
void BM_TenThousandChangesToTheDatabase(benchmark::State& state)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Ledger ledger("ten-thousand", std::make_shared<RecordingAnalytics>());
    std::vector<std::string> ids;
    for (int i = 0; i < 10000; ++i)
        ids.push_back("C" + std::to_string(i));
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (const auto& id : ids)
            ledger.service->AddCredits(id, round, "Bench");
        ledger.Flush();
    }
}
BENCHMARK(BM_TenThousandChangesToTheDatabase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

// The two halves apart: the caller's 10,000 changes while the worker is held by a request that waits, then the
// write of what they queued once it is let go.
void BM_TenThousandChangesSplit(benchmark::State& state)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Ledger ledger("split", std::make_shared<RecordingAnalytics>());
    std::vector<std::string> ids;
    for (int i = 0; i < 10000; ++i)
        ids.push_back("C" + std::to_string(i));
    int round = 0;
    double calls = 0, writes = 0;
    for (auto _ : state)
    {
        ++round;
        auto db = ledger.provider->CachedDatabase();
        auto hold = std::make_shared<std::atomic<bool>>(true);
        auto holding = std::make_shared<std::atomic<bool>>(false);
        db->EnqueueRequest(Database::MakeRequest(
            [hold, holding](Database::DatabaseContext&, Database::AsyncDatabaseRequest&)
            {
                holding->store(true);
                while (hold->load())
                    std::this_thread::yield();
                return true;
            }));
        while (!holding->load())
            std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        for (const auto& id : ids)
            ledger.service->AddCredits(id, round, "Bench");
        auto queued = std::chrono::steady_clock::now();
        hold->store(false);
        ledger.Flush();
        auto end = std::chrono::steady_clock::now();
        calls += std::chrono::duration<double, std::milli>(queued - start).count();
        writes += std::chrono::duration<double, std::milli>(end - queued).count();
        state.SetIterationTime(std::chrono::duration<double>(end - queued).count());
    }
    state.counters["calls_ms"] = calls / round;
    state.SetLabel("time: the write alone");
}
BENCHMARK(BM_TenThousandChangesSplit)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

// The same rows straight through the SQLite C API: one prepared insert-or-replace, one transaction, the same
// journal settings as the game database.
void BM_TenThousandRowsRawSQLite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(FreshPath("raw").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS CreditsDAO (CreditId varchar PRIMARY KEY NOT NULL, CreditValue float)",
                 nullptr, nullptr, nullptr);
    std::vector<std::string> ids;
    for (int i = 0; i < 10000; ++i)
        ids.push_back("C" + std::to_string(i));
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO CreditsDAO (CreditId, CreditValue) VALUES (?, ?)", -1, &insert,
                       nullptr);
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& id : ids)
        {
            sqlite3_bind_text(insert, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 2, round);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_TenThousandRowsRawSQLite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

// Both, back to back in every iteration, so that the load of a shared machine falls on both alike: the
// counters give the median of each and the median of the per-iteration ratios.
void BM_TenThousandChangesAgainstRaw(benchmark::State& state)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Ledger ledger("paired", std::make_shared<RecordingAnalytics>());
    sqlite3* raw = nullptr;
    sqlite3_open(FreshPath("paired-raw").c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(raw,
                 "CREATE TABLE IF NOT EXISTS CreditsDAO (CreditId varchar PRIMARY KEY NOT NULL, CreditValue float)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO CreditsDAO (CreditId, CreditValue) VALUES (?, ?)", -1, &insert,
                       nullptr);
    std::vector<std::string> ids;
    for (int i = 0; i < 10000; ++i)
        ids.push_back("C" + std::to_string(i));
    std::vector<double> ours, theirs, ratios, roundTrips, calls, cpuRatios;
    auto cpuNow = []
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        double cpuStart = cpuNow();
        auto start = std::chrono::steady_clock::now();
        for (const auto& id : ids)
            ledger.service->AddCredits(id, round, "Bench");
        calls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ledger.Flush();
        auto middle = std::chrono::steady_clock::now();
        double cpuMiddle = cpuNow();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& id : ids)
        {
            sqlite3_bind_text(insert, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 2, round);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        auto end = std::chrono::steady_clock::now();
        cpuRatios.push_back((cpuMiddle - cpuStart) / (cpuNow() - cpuMiddle));
        auto idle = std::chrono::steady_clock::now();
        ledger.Flush();
        roundTrips.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - idle).count());
        ours.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        theirs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
        ratios.push_back(ours.back() / theirs.back());
    }
    sqlite3_finalize(insert);
    sqlite3_close(raw);
    auto median = [](std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["ours_ms"] = median(ours);
    state.counters["raw_ms"] = median(theirs);
    state.counters["ratio"] = median(ratios);
    state.counters["round_trip_ms"] = median(roundTrips);
    state.counters["calls_ms"] = median(calls);
    // Both threads' processor time for our part against the raw loop's.
    state.counters["cpu_ratio"] = median(cpuRatios);
}
BENCHMARK(BM_TenThousandChangesAgainstRaw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

} // namespace

BENCHMARK_MAIN();
