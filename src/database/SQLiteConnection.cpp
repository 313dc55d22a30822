/*
 * Opens a SQLite file, prepares and caches its statements, and turns SQLite error codes into
 * SQLiteException. Prepare hands out a Statement over a cached handle; the caller binds, steps,
 * and lets the destructor reset it for the next use. The connection owns the handles and finalizes
 * them in Close, so a Statement must be gone before then. Two live Statements with the same SQL
 * text would share one handle.
 */
#include "database/SQLiteConnection.h"

#include "database/SQLiteException.h"

#include <sqlite3.h>

namespace QuillGames::Database
{

namespace
{
[[noreturn]] void Throw(sqlite3* db, int code)
{
    int extended = db ? sqlite3_extended_errcode(db) : code;
    // The low byte of an extended code is the primary code: 2067 & 0xff is 19. A mismatch means
    // the handle's last error belongs to another call, so the code passed in is used.
    if ((extended & 0xff) != (code & 0xff))
        extended = code;
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SQLiteException(extended, message);
}

void BindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const SQLValue& value)
{
    // SQLITE_TRANSIENT makes SQLite copy text and blobs, so the arguments may be freed before the
    // statement runs.
    int rc = std::visit(
        [&](const auto& v) -> int
        {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>)
                return sqlite3_bind_null(stmt, index);
            else if constexpr (std::is_same_v<V, int64_t>)
                return sqlite3_bind_int64(stmt, index, v);
            else if constexpr (std::is_same_v<V, double>)
                return sqlite3_bind_double(stmt, index, v);
            else if constexpr (std::is_same_v<V, std::string>)
                return sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            else
                return sqlite3_bind_blob(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        },
        value);
    if (rc != SQLITE_OK)
        Throw(db, rc);
}
} // namespace

Statement::~Statement()
{
    if (stmt_)
    {
        // A statement left mid-step would keep its read transaction open; clearing the bindings
        // stops old values from reaching the next user of the cached handle.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Statement::BindAll(const SQLArguments& args)
{
    int expected = sqlite3_bind_parameter_count(stmt_);
    // SQLite reads an unbound placeholder as NULL, so a short argument list would otherwise run
    // with wrong data. Placeholders count from 1: args[0] goes to index 1.
    if (expected != static_cast<int>(args.size()))
        throw SQLiteException(SQLITE_RANGE, "The query has " + std::to_string(expected) + " placeholders but " +
                                                std::to_string(args.size()) + " arguments were given");
    for (size_t i = 0; i < args.size(); ++i)
        BindValue(db_, stmt_, static_cast<int>(i + 1), args[i]);
}

void Statement::Bind(int index, const SQLValue& value)
{
    BindValue(db_, stmt_, index, value);
}

void Statement::ThrowStepError(int rc)
{
    // The step's own code carries the extended code with extended results on.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw SQLiteException(rc, message);
}

void Statement::Run()
{
    while (Step())
    {
    }
}

void Statement::RunAndReset()
{
    // Bindings survive the reset, so a loop can rebind and run the same Statement again.
    Run();
    sqlite3_reset(stmt_);
}

SQLiteConnection::~SQLiteConnection() { Close(); }

void SQLiteConnection::Open(const std::string& path)
{
    Close();
    sqlite3* db = nullptr;
    // NOMUTEX: the worker thread owns the connection, SQLite's own mutex would be redundant.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK)
    {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int extended = db ? sqlite3_extended_errcode(db) : rc;
        // A failed open can still yield a handle that must be closed, and the message has to be
        // copied out first.
        sqlite3_close_v2(db);
        throw SQLiteException(extended, message);
    }
    db_ = db;
    path_ = path;
    sqlite3_extended_result_codes(db_, 1);
    // A locked file is waited on for up to about 100 ms before the call reports busy.
    sqlite3_busy_timeout(db_, 100);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    try
    {
        // The first statement reads the header: a file that is not SQLite fails here.
        Execute("PRAGMA journal_mode=WAL");
        // Debian builds default WAL to FULL; NORMAL keeps every committed row through a process crash.
        Execute("PRAGMA synchronous=NORMAL");
        auto check = Prepare("PRAGMA quick_check(1)");
        std::string verdict;
        if (check.Step())
        {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Handle(), 0));
            verdict = text ? text : "";
        }
        if (verdict != "ok")
            throw SQLiteException(SQLITE_CORRUPT, "quick_check: " + verdict);
    }
    catch (...)
    {
        // Unwinding has already destroyed `check`, so its handle is reset before Close finalizes
        // it.
        Close();
        throw;
    }
}

void SQLiteConnection::Close()
{
    if (!db_)
        return;
    // close_v2 keeps the connection alive while unfinalized statements remain, so they go first.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SQLiteConnection::IsInTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// IMMEDIATE takes the write lock at once, so a busy database shows up here and not at a later
// write.
void SQLiteConnection::BeginTransaction() { Prepare("BEGIN IMMEDIATE").Run(); }

void SQLiteConnection::Commit() { Prepare("COMMIT").Run(); }

void SQLiteConnection::Rollback()
{
    // SQLite rolls back by itself after some errors, and a ROLLBACK with no open transaction would
    // fail.
    if (IsInTransaction())
        Prepare("ROLLBACK").Run();
}

int SQLiteConnection::Execute(std::string_view sql, const SQLArguments& args)
{
    auto statement = Prepare(sql);
    statement.BindAll(args);
    statement.Run();
    // Statements other than INSERT, UPDATE or DELETE leave this count as it was.
    return sqlite3_changes(db_);
}

Statement SQLiteConnection::Prepare(std::string_view sql)
{
    if (!db_)
        throw SQLiteException(SQLITE_MISUSE, "The database connection is closed");
    auto found = statements_.find(sql);
    if (found != statements_.end())
        return Statement(db_, found->second);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        Throw(db_, rc);
    // Blank or comment-only SQL prepares without error but yields no handle.
    if (!stmt)
        throw SQLiteException(SQLITE_MISUSE, "The query holds no statement");
    // One statement per query: trailing statements would otherwise be ignored without a word.
    for (; tail && *tail; ++tail)
    {
        if (*tail != ' ' && *tail != '\n' && *tail != '\t' && *tail != '\r' && *tail != ';')
        {
            // The handle is not in the cache yet, so nothing else would free it. "SELECT 1; "
            // passes, while "SELECT 1; SELECT 2" ends here.
            sqlite3_finalize(stmt);
            throw SQLiteException(SQLITE_MISUSE, "A query may hold only one statement");
        }
    }
    statements_.emplace(std::string(sql), stmt);
    return Statement(db_, stmt);
}

void SQLiteConnection::ThrowLastError(int code) const { Throw(db_, code); }

} // namespace QuillGames::Database
