#pragma once

#include "database/IDatabase.h"
#include "database/SQLiteConnection.h"
#include "engine/async/Cancellation.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace QuillGames::Database
{

// One SQLite file with its own worker thread. Callers (the main thread) only queue requests; the worker carries
// them out one at a time, in queue order, under one lock for the run's databases, so no two requests of any of
// them ever overlap. When the quit token is cancelled the worker carries out what is already queued, closes the
// connection and ends. Made and destroyed on the main thread.
class SQLDatabase final : public IDatabase, private DatabaseContext
{
public:
    // Creates or opens the file at `path` and starts the worker; throws SQLiteException when the file cannot be
    // opened. A file that is not SQLite, or damaged, is moved aside as ".corrupt" and a fresh database made.
    SQLDatabase(std::string databaseName, std::string path, engine::CancellationToken quitToken = DefaultQuitToken());
    // The file databaseName + ".db" in the application's persistent data folder.
    explicit SQLDatabase(std::string databaseName);
    ~SQLDatabase() override;
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    // When set, each finished request's description goes to the console log. Process-wide.
    static bool DebugMode() { return RequestsDescribed(); }
    static void SetDebugMode(bool on) { SetRequestsDescribed(on); }
    // The application-wide quit token (ThreadingUtility::QuitToken).
    static engine::CancellationToken DefaultQuitToken();
    // Runs `action` on every live database of the run (the QA tools close them all); destruction waits meanwhile.
    static void ForEachInstance(const std::function<void(SQLDatabase&)>& action);

    const std::string& DBPath() const { return dbPath_; }
    const std::string& DatabaseName() const override { return databaseName_; }
    bool ReplacedDamagedFile() const override { return replacedDamagedFile_.load(std::memory_order_acquire); }
    bool IsOpen() const;

    // Opening and closing wait for the request the worker is carrying out, never cut into it.
    void OpenConnection();
    void CloseConnection();
    // Closes the connection; queued requests wait until OpenConnection.
    void Dispose();
    // For good: carries out what is queued (unless disposed), ends and joins the worker, fails what is left and
    // closes the file. Later requests fail at once. The destructor does it too.
    void Shutdown();

    void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) override;
    std::shared_ptr<AsyncDatabaseRequest> EnqueueIORequest(std::function<void()> action);
    std::shared_ptr<AsyncDatabaseRequest> EnqueueExecuteRequest(std::string query, SQLArguments args = {});

    // One statement; gives the count of changed rows.
    engine::Task<int32_t> Execute(std::string query, SQLArguments args = {});
    engine::Task<int32_t> ExecuteAsync(std::string query, SQLArguments args = {});
    engine::Task<int32_t> ExecuteAsyncAwaitable(std::string query, SQLArguments args = {});

    engine::Task<void> RewriteDatabase(std::vector<uint8_t> bytes) override;
    engine::Task<std::vector<uint8_t>> GetBytes() override;

    engine::Task<void> BeginTransactionScope() override;
    engine::Task<void> CommitTransactionScope() override;
    engine::Task<void> RollbackTransactionScope() override;

    static bool IsErrorFromBusyDb(const std::exception* error);

    // How many times a request met a busy database and was run again (for tests and diagnostics).
    uint64_t BusyRetryCount() const { return busyRetries_.load(std::memory_order_relaxed); }
    // Bound on retries once the application quits, so quitting never hangs on a file another process holds.
    static constexpr int MaxBusyAttemptsAtQuit = 50;
    // A warning is written every this many busy attempts of one request.
    static constexpr int BusyWarningInterval = 50;

private:
    // DatabaseContext, used by the worker while it holds the write lock.
    SQLiteConnection& Connection() override;
    void AssureTableExistence(const TableSchema& schema) override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

    // The run's databases and the lock their requests take (SQLDatabase.cpp).
    struct Registry;
    struct RunDatabases;
    std::mutex& WriteLocker() const;

    void OpenConnectionLocked();
    void CloseConnectionLocked();
    void StartWorker();
    void WorkerLoop();
    void Carry(const std::shared_ptr<AsyncDatabaseRequest>& request);
    void OnQuit();
    void EndScope();
    std::shared_ptr<AsyncDatabaseRequest> EnqueueScopeRequest(int step);

    // Owned by the run's services container and by each of its databases, so a worker reaches the lock for as
    // long as its database lives, whichever goes first.
    std::shared_ptr<Registry> registry_;
    std::string databaseName_;
    std::string dbPath_;

    // Worker-owned while it holds the write lock.
    SQLiteConnection connection_;
    std::set<std::string> createdTables_;     // by record layout (insert text)
    std::vector<std::string> pendingTables_; // made inside the open request transaction
    std::vector<std::string> scopeTables_;   // made inside the open scope
    bool requestTransactionOpen_ = false;
    bool scopeOpen_ = false;

    std::mutex queueMutex_;
    std::condition_variable waitHandle_;
    std::deque<std::shared_ptr<AsyncDatabaseRequest>> asyncDatabaseRequests_;
    bool isDisposed_ = false;
    bool quitRequested_ = false;
    bool stopRequested_ = false;
    bool workerWaiting_ = false;
    bool workerEnded_ = false;
    bool shutDown_ = false;

    std::mutex lifecycleMutex_;
    std::thread workThread_;
    std::atomic<uint64_t> busyRetries_{0};
    std::atomic<bool> replacedDamagedFile_{false};
    engine::CancellationRegistration quitRegistration_;
};

} // namespace QuillGames::Database
