// The database's paths next to raw SQLite opened with the same flags and pragmas, in one program and run.
// Worker paths are rates on real time (the worker does the work while the caller waits); caller costs are the
// caller's own time.
#include "BenchSupport.h"
#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

std::string FreshPath(const std::string& name)
{
    auto path = std::filesystem::temp_directory_path() / ("cretavale-bench-" + name + ".db");
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    return path.string();
}

std::vector<RowDao> Rows(int64_t count)
{
    std::vector<RowDao> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        rows.push_back({i, "fossil-" + std::to_string(i), i * 0.5});
    return rows;
}

// Raw SQLite as SQLiteConnection opens it: no mutex (one thread owns it), extended codes, the same busy time-out,
// no extensions, WAL with synchronous=NORMAL; the table made by the record's own statement.
sqlite3* OpenRaw(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, RowDao::Mapping().Schema().CreateSql().c_str(), nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* PrepareRaw(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    return stmt;
}

void Run(sqlite3_stmt* stmt)
{
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
    }
    sqlite3_reset(stmt);
}

void BindRow(sqlite3_stmt* insert, const RowDao& row)
{
    sqlite3_bind_int64(insert, 1, row.Id);
    sqlite3_bind_text(insert, 2, row.Name.data(), static_cast<int>(row.Name.size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 3, row.Value);
}

void ReadRow(sqlite3_stmt* select, RowDao& row)
{
    row.Id = sqlite3_column_int(select, 0);
    row.Name.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 1)));
    row.Value = sqlite3_column_double(select, 2);
}

// Awaits the way game code does (`co_await`, which may take the result over), on the bench's main thread.
template <class T> engine::Task<void> Into(engine::Task<T> task, std::optional<T>* out)
{
    out->emplace(co_await std::move(task));
}
engine::Task<void> Done(engine::Task<void> task)
{
    co_await std::move(task);
}

void Pump(const engine::Task<void>& task)
{
    while (!task.IsCompleted())
    {
        if (engine::Executor::OnThisThread()->Drain() == 0)
            std::this_thread::yield();
    }
    task.Result();
}

template <class T> T Await(engine::Task<T> task)
{
    std::optional<T> out;
    Pump(Into(std::move(task), &out));
    return std::move(*out);
}
void Wait(engine::Task<void> task)
{
    Pump(Done(std::move(task)));
}

void Drain(SQLDatabase& db)
{
    Await(db.Execute("SELECT 1"));
}

// --- Writes -----------------------------------------------------------------------------------------------------

// One awaited InsertData of n rows: one request, one transaction. The copy handed over is made untimed.
void BM_InsertBatch(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", FreshPath("batch-" + std::to_string(state.range(0))), engine::CancellationToken());
    auto rows = Rows(state.range(0));
    Wait(db.InsertData(rows)); // the table and its pages exist before timing
    for (auto _ : state)
    {
        state.PauseTiming();
        auto copy = rows;
        state.ResumeTiming();
        Wait(db.InsertData(std::move(copy)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertBatch)
    ->Apply(bench::RowScales)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::IterationsFromEnvironment);

// The same rows through raw SQLite: begin, bind-step-reset per row, commit.
void BM_RawInsertBatch(benchmark::State& state)
{
    sqlite3* db = OpenRaw(FreshPath("raw-batch-" + std::to_string(state.range(0))));
    sqlite3_stmt* begin = PrepareRaw(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = PrepareRaw(db, "COMMIT");
    sqlite3_stmt* insert = PrepareRaw(db, RowDao::Mapping().Schema().InsertOrReplaceSql());
    auto rows = Rows(state.range(0));
    auto write = [&](const std::vector<RowDao>& batch)
    {
        Run(begin);
        for (const auto& row : batch)
        {
            BindRow(insert, row);
            Run(insert);
        }
        Run(commit);
    };
    write(rows);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto copy = rows;
        state.ResumeTiming();
        write(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto* stmt : {begin, commit, insert})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertBatch)
    ->Apply(bench::RowScales)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::IterationsFromEnvironment);

// Fire-and-forget single-row writes, one transaction each, 1,000 per iteration.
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
BENCHMARK(BM_WorkerInsertOrReplace)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::IterationsFromEnvironment);

void BM_RawInsertOrReplace(benchmark::State& state)
{
    sqlite3* db = OpenRaw(FreshPath("raw"));
    sqlite3_stmt* begin = PrepareRaw(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = PrepareRaw(db, "COMMIT");
    sqlite3_stmt* insert = PrepareRaw(db, RowDao::Mapping().Schema().InsertOrReplaceSql());
    int id = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            Run(begin);
            BindRow(insert, RowDao{++id % 5000, "fossil", 1.5});
            Run(insert);
            Run(commit);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    for (auto* stmt : {begin, commit, insert})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertOrReplace)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply(bench::IterationsFromEnvironment);

// --- Reads ------------------------------------------------------------------------------------------------------

const std::string& TableOf(int64_t count)
{
    static std::map<int64_t, std::string> paths;
    auto& path = paths[count];
    if (path.empty())
    {
        path = FreshPath("read-" + std::to_string(count));
        engine::Executor executor;
        SQLDatabase db("Bench", path, engine::CancellationToken());
        Wait(db.InsertData(Rows(count)));
    }
    return path;
}

// Every row of the table into records, awaited.
void BM_GetTable(benchmark::State& state)
{
    const std::string& path = TableOf(state.range(0));
    engine::Executor executor;
    SQLDatabase db("Bench", path, engine::CancellationToken());
    for (auto _ : state)
    {
        auto rows = Await(db.GetTable<RowDao>());
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetTable)
    ->Apply(bench::RowScales)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::IterationsFromEnvironment);

void BM_RawRead(benchmark::State& state)
{
    sqlite3* db = OpenRaw(TableOf(state.range(0)));
    sqlite3_stmt* select = PrepareRaw(db, RowDao::Mapping().Schema().SelectAllSql());
    for (auto _ : state)
    {
        std::vector<RowDao> rows;
        while (sqlite3_step(select) == SQLITE_ROW)
            ReadRow(select, rows.emplace_back());
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_RawRead)
    ->Apply(bench::RowScales)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::IterationsFromEnvironment);

// One key read awaited: the whole round trip through the worker, next to the same select done in place.
void BM_GetObjectOrDefaultRoundTrip(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", TableOf(10000), engine::CancellationToken());
    int64_t key = 0;
    for (auto _ : state)
    {
        auto row = Await(db.GetObjectOrDefault<RowDao>("Id", ++key % 10000));
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_GetObjectOrDefaultRoundTrip)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::IterationsFromEnvironment);

void BM_RawKeySelect(benchmark::State& state)
{
    sqlite3* db = OpenRaw(TableOf(10000));
    sqlite3_stmt* select = PrepareRaw(db, "SELECT * FROM \"RowDao\" WHERE \"Id\" = ?");
    int64_t key = 0;
    for (auto _ : state)
    {
        std::optional<RowDao> row;
        sqlite3_bind_int64(select, 1, ++key % 10000);
        if (sqlite3_step(select) == SQLITE_ROW)
            ReadRow(select, row.emplace());
        sqlite3_reset(select);
        benchmark::DoNotOptimize(row);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_RawKeySelect)->Unit(benchmark::kMicrosecond)->Apply(bench::IterationsFromEnvironment);

// --- The caller's side ------------------------------------------------------------------------------------------

constexpr int CallBatch = 256;

// Keeps the worker busy until released, so that a timed batch of calls measures the caller alone: the worker
// neither takes the queue's lock meanwhile nor, pinned to one core, runs in the caller's time.
class HeldWorker
{
public:
    explicit HeldWorker(SQLDatabase& db)
    {
        auto gate = release_.get_future().share();
        auto started = std::make_shared<std::promise<void>>();
        auto running = started->get_future();
        db.EnqueueRequest(MakeRequest(
            [gate, started](DatabaseContext&, AsyncDatabaseRequest&)
            {
                started->set_value();
                gate.wait();
                return true;
            }));
        running.wait();
    }
    ~HeldWorker() { Release(); }
    void Release()
    {
        if (!released_)
            release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

// A fire-and-forget write as the caller pays for it: build the request and queue it.
void BM_FireAndForgetEnqueue(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", FreshPath("enqueue"), engine::CancellationToken());
    Drain(db);
    int id = 0;
    for (auto _ : state)
    {
        HeldWorker held(db);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallBatch; ++i)
            db.InsertDataAsync(RowDao{++id % 1000, "fossil", 1.5});
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / CallBatch);
        held.Release();
        Drain(db); // not timed: keeps the queue from growing without bound
    }
}
BENCHMARK(BM_FireAndForgetEnqueue)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Apply(bench::IterationsFromEnvironment);

// The least any queued request costs: one shared allocation of the same size pushed on a locked queue.
void BM_BareEnqueue(benchmark::State& state)
{
    struct Item
    {
        RowDao row;
        void* work[4];
    };
    std::mutex mutex;
    std::deque<std::shared_ptr<Item>> queue;
    int id = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallBatch; ++i)
        {
            auto item = std::make_shared<Item>(Item{RowDao{++id % 1000, "fossil", 1.5}, {}});
            std::lock_guard lock(mutex);
            queue.push_back(std::move(item));
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / CallBatch);
        queue.clear();
    }
}
BENCHMARK(BM_BareEnqueue)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Apply(bench::IterationsFromEnvironment);

// A key read as the caller pays for it: the call (the request built and queued, the task handed back) ...
void BM_GetObjectOrDefaultCall(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", TableOf(10000), engine::CancellationToken());
    std::vector<engine::Task<std::optional<RowDao>>> reads;
    reads.reserve(CallBatch);
    int64_t key = 0;
    for (auto _ : state)
    {
        HeldWorker held(db);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallBatch; ++i)
            reads.push_back(db.GetObjectOrDefault<RowDao>("Id", ++key % 10000));
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / CallBatch);
        held.Release();
        Drain(db);
        reads.clear();
    }
}
BENCHMARK(BM_GetObjectOrDefaultCall)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Apply(bench::IterationsFromEnvironment);

// ... and the hand-back: once the worker has answered every read, the main thread's work to resume the awaiting
// coroutines with their rows.
void BM_GetObjectOrDefaultCompletion(benchmark::State& state)
{
    engine::Executor executor;
    SQLDatabase db("Bench", TableOf(10000), engine::CancellationToken());
    std::vector<std::optional<std::optional<RowDao>>> rows(CallBatch);
    std::vector<engine::Task<void>> waits;
    waits.reserve(CallBatch);
    int64_t key = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < CallBatch; ++i)
        {
            rows[static_cast<size_t>(i)].reset();
            waits.push_back(Into(db.GetObjectOrDefault<RowDao>("Id", ++key % 10000), &rows[static_cast<size_t>(i)]));
        }
        // Every read answered (their resumptions wait in the executor), without draining anything yet.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        db.EnqueueRequest(MakeRequest(
            [answered](DatabaseContext&, AsyncDatabaseRequest&)
            {
                answered->store(true);
                return true;
            }));
        while (!answered->load())
            std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        executor.Drain();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / CallBatch);
        for (auto& wait : waits)
            Pump(wait);
        waits.clear();
    }
}
BENCHMARK(BM_GetObjectOrDefaultCompletion)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Apply(bench::IterationsFromEnvironment);
} // namespace

BENCHMARK_MAIN();
