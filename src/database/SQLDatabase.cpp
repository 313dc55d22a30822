/*
 * Runs one SQLite file behind a worker thread that carries out queued requests one at a time.
 * EnqueueRequest fills the queue, WorkerLoop empties it, and Carry runs a request, repeats it
 * while the database is busy and then succeeds or fails it. queueMutex_ guards the queue and the
 * worker's flags. The write lock, shared by the databases of a run, guards the connection, the
 * transaction state and the lists of known tables. Requests run with the write lock held, so code
 * inside them uses the Locked methods. Shutdown joins the worker before it closes the file.
 */
#include "database/SQLDatabase.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "framework/ThreadingUtility.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <pthread.h>
#include <sqlite3.h>
#include <vector>

namespace QuillGames::Database
{

namespace
{
constexpr const char* Channel = "database";

// The error's message and those of the errors nested in it, outermost first.
std::string DescribeError(std::exception_ptr error)
{
    std::string text;
    while (error)
    {
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            if (!text.empty())
                text += "\n  caused by: ";
            text += e.what();
            try
            {
                // This throws the nested cause if there is one, and the catch below makes it the
                // next error to describe. If it returns, e was the innermost error and the loop
                // ends.
                std::rethrow_if_nested(e);
                error = nullptr;
            }
            catch (...)
            {
                error = std::current_exception();
            }
        }
        catch (...)
        {
            text += text.empty() ? "unknown error" : "\n  caused by: unknown error";
            error = nullptr;
        }
    }
    return text;
}

// For "game.db" this tries "game.db.corrupt", then "game.db.corrupt.1", "game.db.corrupt.2" and so
// on, so a file set aside earlier is not overwritten.
std::string FreeAsidePath(const std::string& path)
{
    std::string aside = path + ".corrupt";
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = path + ".corrupt." + std::to_string(n);
    return aside;
}

// Keeps a damaged file (with its journal files) for inspection instead of deleting it.
std::string MoveAside(const std::string& path)
{
    std::string aside = FreeAsidePath(path);
    // A failure here throws and ends the opening, so no fresh database is made in place of the
    // damaged file.
    std::filesystem::rename(path, aside);
    // The suffix goes after the new name, as in "game.db.corrupt-wal", which is where SQLite looks
    // for it when the moved file is opened.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
    {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

// Gives 2 ms for attempt 1, then 4, 8, 16 and 32 ms for attempt 5, and 50 ms from attempt 6 on.
// The test on attempt also keeps the shift from overflowing when a database stays busy for long.
std::chrono::milliseconds BusyBackOff(int attempt)
{
    int ms = attempt < 6 ? (1 << attempt) : 50;
    return std::chrono::milliseconds(std::min(ms, 50));
}
} // namespace

// Each database holds a shared_ptr to this, so the mutexes live as long as the last database using
// them. The instances are plain pointers: a database adds itself once its worker runs and removes
// itself in Shutdown.
struct SQLDatabase::Registry
{
    std::mutex writeLock;
    std::mutex instancesMutex;
    std::vector<SQLDatabase*> instances; // guarded by instancesMutex
};

// The run's entry: the registry its databases share (made on first use; without a container, the one of code
// that runs without one).
struct SQLDatabase::RunDatabases
{
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
};

// One mutex for all databases of the run, so a request in one waits for a request in another. It
// is not recursive: code inside a request must not call IsOpen, CloseConnection or Dispose, which
// lock it again.
std::mutex& SQLDatabase::WriteLocker() const
{
    return registry_->writeLock;
}

engine::CancellationToken SQLDatabase::DefaultQuitToken() { return QuillGames::ThreadingUtility::QuitToken(); }

// The name "Save" opens "Save.db" in the data folder. The name is copied, not moved, because the
// second argument reads it too.
SQLDatabase::SQLDatabase(std::string databaseName)
    : SQLDatabase(databaseName, (engine::Application::persistentDataPath() / (databaseName + ".db")).string())
{
}

// The list stays locked during the walk, so a listed database cannot get through Shutdown while
// the action uses it. For the same reason the action must not create or shut down a database,
// which would wait for this mutex.
void SQLDatabase::ForEachInstance(const std::function<void(SQLDatabase&)>& action)
{
    auto* run = ServiceLocator::ServiceContainer::FindStateOfRun<RunDatabases>();
    if (!run)
        return;
    auto registry = run->registry;
    std::lock_guard lock(registry->instancesMutex);
    for (auto* database : registry->instances)
        action(*database);
}

// Opening comes first, so a failure throws before any thread exists. The quit callback is
// registered last, when everything OnQuit touches is in place.
SQLDatabase::SQLDatabase(std::string databaseName, std::string path, engine::CancellationToken quitToken)
    : registry_(ServiceLocator::ServiceContainer::StateOfRun<RunDatabases>().registry),
      databaseName_(std::move(databaseName)), dbPath_(std::move(path))
{
    {
        std::lock_guard lock(WriteLocker());
        OpenConnectionLocked();
    }
    StartWorker();
    {
        std::lock_guard lock(registry_->instancesMutex);
        registry_->instances.push_back(this);
    }
    quitRegistration_ = quitToken.Register([this] { OnQuit(); });
}

SQLDatabase::~SQLDatabase() { Shutdown(); }

// Only the first call does the work; a later or concurrent one returns at once, without waiting
// for the first. The worker takes queued requests before it looks at stopRequested_, so requests
// are left over only if the database was disposed.
void SQLDatabase::Shutdown()
{
    {
        std::lock_guard lock(queueMutex_);
        if (shutDown_)
            return;
        shutDown_ = true;
        stopRequested_ = true;
    }
    quitRegistration_.Dispose();
    {
        std::lock_guard lock(registry_->instancesMutex);
        std::erase(registry_->instances, this);
    }
    waitHandle_.notify_all();
    {
        // Neither queueMutex_ nor the write lock is held during the join, since the worker needs
        // both to finish its last requests.
        std::lock_guard lock(lifecycleMutex_);
        if (workThread_.joinable())
            workThread_.join();
    }
    // What the worker could not carry out (the database was disposed) ends its waiters.
    std::deque<std::shared_ptr<AsyncDatabaseRequest>> left;
    {
        std::lock_guard lock(queueMutex_);
        workerEnded_ = true;
        // Swapped out under the mutex and failed after it is released, so code run by Fail may use
        // the queue.
        left.swap(asyncDatabaseRequests_);
    }
    if (!left.empty())
        engine::Log::Error(fmt::format("{} requests of database {} were dropped: the database was closed",
                                       left.size(), databaseName_),
                           Channel);
    for (auto& request : left)
        request->Fail(std::make_exception_ptr(DatabaseRequestException("The database " + databaseName_ +
                                                                       " was closed before the request ran")));
    std::lock_guard lock(WriteLocker());
    connection_.Close();
}

bool SQLDatabase::IsOpen() const
{
    std::lock_guard lock(WriteLocker());
    return connection_.IsOpen();
}

void SQLDatabase::OpenConnectionLocked()
{
    if (connection_.IsOpen())
    {
        engine::Log::Warning("Cant open an already established connection with: " + dbPath_, Channel);
        return;
    }
    try
    {
        connection_.Open(dbPath_);
    }
    catch (const SQLiteException& error)
    {
        // Only a file that SQLite reports as damaged or not a database is replaced. Other errors,
        // such as a path that cannot be opened, leave the file alone and reach the caller.
        if (error.ResultCode() != SQLITE_NOTADB && error.ResultCode() != SQLITE_CORRUPT)
            throw;
        std::string aside = MoveAside(dbPath_);
        engine::Log::Error(fmt::format("Database file {} is not a readable SQLite database (SQLite code {}: {}); "
                                       "it was moved aside as {} and a fresh database is created",
                                       dbPath_, error.ExtendedResultCode(), error.what(), aside),
                           Channel);
        // Tables of the old file are gone.
        createdTables_.clear();
        connection_.Open(dbPath_);
        replacedDamagedFile_.store(true, std::memory_order_release);
    }
}

// The caller holds the write lock. SQLite rolls back an open transaction on close, so the flags
// and the lists of uncommitted tables are dropped too. createdTables_ stays, because its tables
// are committed in the file.
void SQLDatabase::CloseConnectionLocked()
{
    if (!connection_.IsOpen())
    {
        engine::Log::Warning("Cant close a null connection with: " + dbPath_, Channel);
        return;
    }
    connection_.Close();
    requestTransactionOpen_ = false;
    pendingTables_.clear();
    EndScope();
}

// Reverses CloseConnection and Dispose, but not Shutdown. isDisposed_ is cleared only once the
// file is open, since the worker takes requests as soon as it is false. A worker that ended after
// quit is started again.
void SQLDatabase::OpenConnection()
{
    {
        std::lock_guard lock(queueMutex_);
        if (shutDown_)
            return;
    }
    {
        std::lock_guard lock(WriteLocker());
        OpenConnectionLocked();
    }
    {
        std::lock_guard lock(queueMutex_);
        isDisposed_ = false;
    }
    StartWorker();
    waitHandle_.notify_all();
}

// Unlike Dispose this does not pause the worker: it goes on taking requests, and those that need
// Connection() fail while the file is closed.
void SQLDatabase::CloseConnection()
{
    std::lock_guard lock(WriteLocker());
    CloseConnectionLocked();
}

// Pauses the worker before closing the file: what is still queued waits for OpenConnection, or is
// failed by Shutdown. An attempt in progress holds the write lock, so the close waits for it to
// end.
void SQLDatabase::Dispose()
{
    {
        std::lock_guard lock(queueMutex_);
        if (isDisposed_)
            return;
        isDisposed_ = true;
    }
    std::lock_guard lock(WriteLocker());
    if (connection_.IsOpen())
        CloseConnectionLocked();
}

void SQLDatabase::StartWorker()
{
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(queueMutex_);
        if (workThread_.joinable() && !workerEnded_)
            return; // the running worker is reused
    }
    // A worker that ended after quit is still joinable, and assigning a new std::thread over a
    // joinable one terminates the program.
    if (workThread_.joinable())
        workThread_.join();
    {
        // Reset before the thread starts: with quitRequested_ still set, the new worker would end
        // as soon as its queue was empty.
        std::lock_guard lock(queueMutex_);
        workerEnded_ = false;
        quitRequested_ = false;
    }
    workThread_ = std::thread([this] { WorkerLoop(); });
    // Linux refuses thread names longer than 15 characters, so "GamePersistence" becomes
    // "db-GamePersiste".
    std::string name = ("db-" + databaseName_).substr(0, 15);
    pthread_setname_np(workThread_.native_handle(), name.c_str());
}

// Only asks the worker to end; the worker closes the file itself once the queue is empty. Setting
// the flag under the mutex keeps the worker from missing the wake-up between its check and its
// wait.
void SQLDatabase::OnQuit()
{
    {
        std::lock_guard lock(queueMutex_);
        quitRequested_ = true;
    }
    waitHandle_.notify_all();
}

// Either queues the request or fails it at once, so its waiters are not left hanging. No wake-up
// is needed unless workerWaiting_ is set, because a busy worker checks the queue again before it
// sleeps.
void SQLDatabase::EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request)
{
    bool wake = false;
    bool shutDown = false;
    {
        std::lock_guard lock(queueMutex_);
        shutDown = shutDown_;
        if (!workerEnded_ && !shutDown_)
        {
            asyncDatabaseRequests_.push_back(std::move(request));
            wake = workerWaiting_;
            request = nullptr;
        }
    }
    if (wake)
        waitHandle_.notify_one();
    // A request still held here was not queued.
    if (request)
    {
        std::string message = "The database " + databaseName_ +
                              (shutDown ? " is shut down" : " is closed after quit") + "; the request was dropped";
        engine::Log::Error(message, Channel);
        request->Fail(std::make_exception_ptr(DatabaseRequestException(message)));
    }
}

// Queued work comes first, then quit, then stop, so both endings let the queue run empty unless
// the database is disposed. While it is disposed, quit waits for the queue to empty, whereas stop
// ends the loop and leaves the rest to Shutdown.
void SQLDatabase::WorkerLoop()
{
    bool quit = false;
    std::unique_lock lock(queueMutex_);
    for (;;)
    {
        if (!isDisposed_ && !asyncDatabaseRequests_.empty())
        {
            auto request = std::move(asyncDatabaseRequests_.front());
            asyncDatabaseRequests_.pop_front();
            lock.unlock();
            Carry(request);
            // Released before the mutex is taken again, so the data a request captured is not
            // destroyed under it.
            request.reset();
            lock.lock();
            continue;
        }
        if (asyncDatabaseRequests_.empty() && quitRequested_)
        {
            quit = true;
            break;
        }
        if (stopRequested_)
            break;
        workerWaiting_ = true;
        // No predicate is needed: after any wake-up, even a spurious one, the loop checks every
        // condition again.
        waitHandle_.wait(lock);
        workerWaiting_ = false;
    }
    // Set under the same lock as the last check, so no request can slip into a queue that nobody
    // reads any more.
    workerEnded_ = true;
    // Dispose locks queueMutex_ itself, so the lock must be released first.
    lock.unlock();
    if (quit)
        Dispose();
}

// InvokeRequest has three outcomes: true succeeds the request, an exception fails it, and false
// means busy. A busy request is repeated here and not queued again, which keeps the requests in
// order.
void SQLDatabase::Carry(const std::shared_ptr<AsyncDatabaseRequest>& request)
{
    for (int attempt = 1;; ++attempt)
    {
        bool done = false;
        std::exception_ptr failure;
        {
            std::lock_guard lock(WriteLocker());
            // Without a scope, any transaction left open is rolled back before the attempt, even
            // one begun by a plain BEGIN through Execute. A transaction across several requests
            // therefore needs BeginTransactionScope.
            try
            {
                // A busy attempt leaves its transaction open; it is rolled back before the request runs again.
                if (requestTransactionOpen_ || (!scopeOpen_ && connection_.IsOpen() && connection_.IsInTransaction()))
                    RollbackTransaction();
                // The description is logged before the request counts as done, so a waiter never sees it done first.
                done = request->InvokeRequest(*this, DebugMode());
            }
            catch (...)
            {
                failure = std::current_exception();
                engine::Log::Exception("Database request failed: " + DescribeError(failure), Channel);
                // An error from this rollback is swallowed, so the waiters get the one that failed
                // the request.
                try
                {
                    if (requestTransactionOpen_ || (!scopeOpen_ && connection_.IsOpen() && connection_.IsInTransaction()))
                        RollbackTransaction();
                }
                catch (...)
                {
                }
            }
        }
        // Waiters are told outside the write lock: what they release may be another database.
        if (done)
        {
            request->Succeed();
            return;
        }
        if (failure)
        {
            request->Fail(failure);
            return;
        }
        busyRetries_.fetch_add(1, std::memory_order_relaxed);
        if (attempt % BusyWarningInterval == 0)
            engine::Log::Warning(
                fmt::format("Database {} has been busy for {} attempts; still retrying", databaseName_, attempt),
                Channel);
        bool quitting;
        {
            std::lock_guard lock(queueMutex_);
            quitting = quitRequested_ || stopRequested_;
        }
        // In normal running the retries have no limit. Once the database is quitting or stopping
        // they must end, because Shutdown waits for this thread. Attempts made before the quit
        // count too, so a request already past the limit is dropped at once.
        if (quitting && attempt >= MaxBusyAttemptsAtQuit)
        {
            std::string message = fmt::format("Database {} stayed busy for {} attempts while quitting; the request "
                                              "was dropped",
                                              databaseName_, attempt);
            engine::Log::Error(message, Channel);
            request->Fail(std::make_exception_ptr(SQLiteException(SQLITE_BUSY, message)));
            return;
        }
        // Outside the write lock, so other databases go on meanwhile.
        std::this_thread::sleep_for(BusyBackOff(attempt));
    }
}

// The code thrown is not SQLITE_BUSY, so a request on a closed connection fails at once and is not
// retried.
SQLiteConnection& SQLDatabase::Connection()
{
    if (!connection_.IsOpen())
        throw SQLiteException(SQLITE_MISUSE, "The connection with " + dbPath_ + " is closed");
    return connection_;
}

void SQLDatabase::AssureTableExistence(const TableSchema& schema)
{
    // A table counts as made per record layout (its insert text names the table and every column): a data
    // migration that writes an older layout of a table must not keep the newer record's columns from being added.
    const std::string& layout = schema.InsertOrReplaceSql();
    if (createdTables_.count(layout))
        return;
    // Layouts handled earlier in the open transaction or scope are known here before they reach
    // createdTables_.
    for (const auto* list : {&pendingTables_, &scopeTables_})
    {
        for (const auto& made : *list)
        {
            if (made == layout)
                return;
        }
    }
    schema.Validate();
    auto& connection = Connection();
    connection.Execute(schema.CreateSql());
    // The table may be older than the record: add the columns it lacks, keep the ones it has.
    std::vector<std::string> existing;
    {
        auto info = connection.Prepare("SELECT name FROM pragma_table_info(?)");
        info.BindAll({schema.name});
        while (info.Step())
            existing.emplace_back(detail::ColumnText(info.Handle(), 0));
    }
    // If the file has id and name and the record has id, name and level, only level is added.
    for (const auto& column : schema.columns)
    {
        bool found = false;
        for (const auto& name : existing)
            found = found || detail::SameName(name, column.name);
        if (!found)
            connection.Execute("ALTER TABLE " + QuoteIdentifier(schema.name) + " ADD COLUMN " +
                               QuoteIdentifier(column.name) + " " + column.declaredType);
    }
    // A table made inside a transaction only counts once that transaction has committed.
    if (requestTransactionOpen_)
        pendingTables_.push_back(layout);
    else if (scopeOpen_)
        scopeTables_.push_back(layout);
    else
        createdTables_.insert(layout);
}

// SQLite refuses BEGIN inside a transaction, so within a scope the request gets a savepoint. The
// flag is set last: if the statement fails, there is nothing of this request to roll back.
void SQLDatabase::BeginTransaction()
{
    pendingTables_.clear();
    if (scopeOpen_)
        Connection().Execute("SAVEPOINT request");
    else
        Connection().BeginTransaction();
    requestTransactionOpen_ = true;
}

// The flag is cleared only after the statement has worked: a busy COMMIT throws with the
// transaction still open, and Carry needs the flag to roll it back. Within a scope the tables move
// to scopeTables_, as they count only once the whole scope commits.
void SQLDatabase::CommitTransaction()
{
    if (scopeOpen_)
        Connection().Execute("RELEASE request");
    else
        Connection().Commit();
    requestTransactionOpen_ = false;
    auto& target = scopeOpen_ ? scopeTables_ : pendingTables_;
    if (scopeOpen_)
        target.insert(target.end(), pendingTables_.begin(), pendingTables_.end());
    else
        createdTables_.insert(pendingTables_.begin(), pendingTables_.end());
    pendingTables_.clear();
}

// The flag and the list are reset first, so they are right even if the SQL throws. In a scope with
// no request transaction open nothing is undone, which leaves the scope to
// RollbackTransactionScope.
void SQLDatabase::RollbackTransaction()
{
    pendingTables_.clear();
    bool wasOpen = requestTransactionOpen_;
    requestTransactionOpen_ = false;
    if (!connection_.IsOpen())
        return;
    if (scopeOpen_ && wasOpen)
    {
        // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE has to follow to
        // remove it.
        connection_.Execute("ROLLBACK TO request");
        connection_.Execute("RELEASE request");
    }
    else if (!scopeOpen_)
        connection_.Rollback();
}

void SQLDatabase::EndScope()
{
    scopeOpen_ = false;
    scopeTables_.clear();
}

// A step of 0 begins the scope, 1 commits it and any other value rolls it back. Running as a
// queued request puts each step in order with the work around it.
std::shared_ptr<AsyncDatabaseRequest> SQLDatabase::EnqueueScopeRequest(int step)
{
    auto request = MakeRequest(
        [this, step](DatabaseContext& context, AsyncDatabaseRequest&)
        {
            try
            {
                if (step == 0)
                {
                    if (scopeOpen_)
                        throw std::logic_error("A transaction scope is already open on " + databaseName_);
                    context.Connection().BeginTransaction();
                    scopeOpen_ = true;
                }
                else if (step == 1)
                {
                    if (!scopeOpen_)
                        throw std::logic_error("No transaction scope is open on " + databaseName_);
                    // A busy commit leaves scopeOpen_ set, so Carry repeats it without rolling the
                    // scope back.
                    context.Connection().Commit();
                    createdTables_.insert(scopeTables_.begin(), scopeTables_.end());
                    EndScope();
                }
                else
                {
                    // The scope ends before the rollback, so if that fails, Carry sees an open
                    // transaction without a scope and rolls it back.
                    EndScope();
                    connection_.Rollback();
                }
                return true;
            }
            catch (const std::exception& error)
            {
                if (detail::IsBusy(error))
                    return false;
                throw;
            }
        });
    EnqueueRequest(request);
    return request;
}

engine::Task<void> SQLDatabase::BeginTransactionScope() { return EnqueueScopeRequest(0)->WaitSuccess(); }
engine::Task<void> SQLDatabase::CommitTransactionScope() { return EnqueueScopeRequest(1)->WaitSuccess(); }
engine::Task<void> SQLDatabase::RollbackTransactionScope() { return EnqueueScopeRequest(2)->WaitSuccess(); }

// Runs file work on the worker with the connection closed. Carry already holds the write lock, and
// closing ends an open scope without committing it.
std::shared_ptr<AsyncDatabaseRequest> SQLDatabase::EnqueueIORequest(std::function<void()> action)
{
    auto request = MakeRequest(
        [this, action = std::move(action)](DatabaseContext&, AsyncDatabaseRequest&)
        {
            if (connection_.IsOpen())
                CloseConnectionLocked();
            try
            {
                action();
            }
            catch (const std::exception& error)
            {
                // The connection comes back whatever the file work did, so later requests still run.
                try
                {
                    OpenConnectionLocked();
                }
                catch (...)
                {
                }
                std::throw_with_nested(
                    DatabaseRequestException(fmt::format("error in IO operation: {0}", error.what())));
            }
            OpenConnectionLocked();
            return true;
        });
    EnqueueRequest(request);
    return request;
}

namespace
{
// One statement with its arguments; false when the database was busy.
bool RunExecute(DatabaseContext& context, const std::string& query, const SQLArguments& args, int32_t& changes)
{
    try
    {
        changes = static_cast<int32_t>(context.Connection().Execute(query, args));
        return true;
    }
    catch (const std::exception& error)
    {
        if (detail::IsBusy(error))
            return false;
        engine::Log::Error(error.what(), Channel);
        throw;
    }
}
} // namespace

// Opens no transaction of its own: outside a scope SQLite commits the statement by itself, and
// inside one it belongs to the scope without a savepoint.
std::shared_ptr<AsyncDatabaseRequest> SQLDatabase::EnqueueExecuteRequest(std::string query, SQLArguments args)
{
    std::string debugInfo = RequestsDescribed() ? "Executing Query " + query + " async" : std::string();
    auto request = MakeRequest(
        [query = std::move(query), args = std::move(args)](DatabaseContext& context, AsyncDatabaseRequest& self)
        {
            int32_t changes = 0;
            if (!RunExecute(context, query, args, changes))
                return false;
            self.SetResult(changes);
            return true;
        },
        std::move(debugInfo));
    EnqueueRequest(request);
    return request;
}

engine::Task<int32_t> SQLDatabase::Execute(std::string query, SQLArguments args)
{
    // Built before the lambda below, which moves the query away.
    std::string debugInfo = RequestsDescribed() ? "Executing Query " + query + " async" : std::string();
    auto request = MakeValueRequest<int32_t>(
        [query = std::move(query), args = std::move(args)](DatabaseContext& context, int32_t& changes)
        { return RunExecute(context, query, args, changes); },
        std::move(debugInfo));
    auto result = request->Result();
    EnqueueRequest(std::move(request));
    return result;
}

engine::Task<int32_t> SQLDatabase::ExecuteAsync(std::string query, SQLArguments args)
{
    return Execute(std::move(query), std::move(args));
}

engine::Task<int32_t> SQLDatabase::ExecuteAsyncAwaitable(std::string query, SQLArguments args)
{
    return Execute(std::move(query), std::move(args));
}

engine::Task<void> SQLDatabase::RewriteDatabase(std::vector<uint8_t> bytes)
{
    auto request = EnqueueIORequest(
        [this, bytes = std::move(bytes)]
        {
            // Written beside the file and renamed over it: a crash leaves either the old or the new database.
            std::string temporary = dbPath_ + ".rewrite";
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                out.flush();
                // Checked before the old file is touched, so a failed write, such as on a full
                // disk, leaves the database as it was.
                if (!out)
                    throw std::runtime_error("could not write " + temporary);
            }
            // These belong to the old file, and SQLite must not find them beside the new one.
            for (const char* suffix : {"-wal", "-shm"})
                std::filesystem::remove(dbPath_ + suffix);
            std::filesystem::rename(temporary, dbPath_);
            // The new file may lack tables the old one had, so each is checked again on its next
            // use.
            createdTables_.clear();
        });
    return request->WaitSuccess();
}

namespace
{
// Both pointers are taken by value, so the coroutine frame keeps them alive until the read is
// done. A failed request throws from co_await, and no bytes are returned.
engine::Task<std::vector<uint8_t>> BytesWhenRead(std::shared_ptr<AsyncDatabaseRequest> io,
                                                 std::shared_ptr<std::vector<uint8_t>> bytes)
{
    co_await io->WaitSuccess();
    co_return std::move(*bytes);
}
} // namespace

engine::Task<std::vector<uint8_t>> SQLDatabase::GetBytes()
{
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    auto io = EnqueueIORequest(
        [this, bytes]
        {
            // Closing the last connection makes SQLite move a write-ahead log into the main file,
            // so this one file holds the committed data.
            std::ifstream in(dbPath_, std::ios::binary);
            if (!in)
                return; // no file: no bytes
            bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
    return BytesWhenRead(std::move(io), std::move(bytes));
}

// A null error gives false, since dynamic_cast of a null pointer is null.
bool SQLDatabase::IsErrorFromBusyDb(const std::exception* error)
{
    auto* sqlite = dynamic_cast<const SQLiteException*>(error);
    return sqlite && sqlite->ResultCode() == SQLITE_BUSY;
}

} // namespace QuillGames::Database
