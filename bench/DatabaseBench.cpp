#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <sqlite3.h>
#include <thread>

using namespace QuillGames::Database;

namespace
{
struct RowDao
{
    int32_t Id = 0;
    std::string Name;
    double Value = 0;
    static const TableMapping<RowDao>& Mapping()
    {
        static const auto mapping = TableMapping<RowDao>("RowDao")
                                        .PrimaryKey("Id", &RowDao::Id)
                                        .Column("Name", &RowDao::Name)
                                        .Column("Value", &RowDao::Value);
        return mapping;
    }
};

std::string FreshPath(const char* name)
{
    auto path = std::filesystem::temp_directory_path() / (std::string("cretavale-bench-") + name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    return path.string();
}

template <class T> T Await(const engine::Task<T>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::yield();
    }
    return task.Result();
}

void Drain(SQLDatabase& db) { Await(db.Execute("SELECT 1")); }

// The caller's side of a fire-and-forget write: build the request and queue it.
void BM_FireAndForgetEnqueue(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", FreshPath("enqueue"), engine::CancellationToken());
    Drain(db);
    constexpr int Batch = 256;
    int id = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i)
            db.InsertDataAsync(RowDao{++id % 1000, "fossil", 1.5});
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / Batch);
        Drain(db); // not timed: keeps the queue from growing without bound
    }
}
BENCHMARK(BM_FireAndForgetEnqueue)->UseManualTime()->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

// Worker throughput: insert-or-replace, one transaction per row.
void BM_WorkerInsertOrReplace(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", FreshPath("worker"), engine::CancellationToken());
    Drain(db);
    int id = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
            db.InsertDataAsync(RowDao{++id % 5000, "fossil", 1.5});
        Drain(db);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorkerInsertOrReplace)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The same statements through the raw C API on one thread, same pragmas.
void BM_RawInsertOrReplace(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(FreshPath("raw").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE RowDao (Id integer primary key, Name varchar, Value float)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt *begin, *insert, *commit;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO \"RowDao\" (\"Id\", \"Name\", \"Value\") VALUES (?, ?, ?)", -1,
                       &insert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    int id = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            sqlite3_step(begin);
            sqlite3_reset(begin);
            sqlite3_bind_int64(insert, 1, ++id % 5000);
            sqlite3_bind_text(insert, 2, "fossil", 6, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, 1.5);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_step(commit);
            sqlite3_reset(commit);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    sqlite3_finalize(begin);
    sqlite3_finalize(insert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertOrReplace)->Unit(benchmark::kMillisecond)->Repetitions(3);

std::string TenThousandRows()
{
    std::string path = FreshPath("read");
    engine::Executor executor;
    SQLDatabase db("Bench", path, engine::CancellationToken());
    std::vector<RowDao> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back({i, "fossil-" + std::to_string(i), i * 0.5});
    Await(db.InsertData(rows));
    return path;
}

void BM_GetTable10k(benchmark::State& state)
{
    static std::string path = TenThousandRows();
    SQLDatabase db("Bench", path, engine::CancellationToken());
    for (auto _ : state)
    {
        auto rows = Await(db.GetTable<RowDao>());
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_GetTable10k)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_RawRead10k(benchmark::State& state)
{
    static std::string path = TenThousandRows();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"RowDao\"", -1, &select, nullptr);
    for (auto _ : state)
    {
        std::vector<RowDao> rows;
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            RowDao& row = rows.emplace_back();
            row.Id = sqlite3_column_int(select, 0);
            row.Name.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                            static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            row.Value = sqlite3_column_double(select, 2);
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_RawRead10k)->Unit(benchmark::kMillisecond)->Repetitions(3);
} // namespace

BENCHMARK_MAIN();
