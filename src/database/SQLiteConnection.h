#pragma once

#include "database/SQLValue.h"

#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace QuillGames::Database
{

// A prepared statement borrowed from the connection's cache; reset and unbound when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    sqlite3_stmt* Handle() const { return stmt_; }
    // Binds every argument to the placeholders in order; throws when the counts differ.
    void BindAll(const SQLArguments& args);
    // One argument to placeholder `index` (from 1).
    void Bind(int index, const SQLValue& value);
    // True while a row is ready; throws SQLiteException on failure.
    bool Step()
    {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        ThrowStepError(rc);
    }
    // Steps to the end, discarding rows.
    void Run();
    // The same, then made ready to run again with new bindings (one statement for many rows).
    void RunAndReset();

private:
    [[noreturn]] void ThrowStepError(int rc);

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// One SQLite connection, owned by one thread at a time (the database's worker). Not thread-safe.
class SQLiteConnection
{
public:
    SQLiteConnection() = default;
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // Opens (creating when missing) the file in WAL mode with synchronous=NORMAL and a 0.1 s busy time-out, and
    // runs a quick integrity check; throws SQLiteException (SQLITE_NOTADB, SQLITE_CORRUPT, ...) on failure.
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    bool IsInTransaction() const;
    void BeginTransaction(); // BEGIN IMMEDIATE: takes the write lock up front, so busy shows here
    void Commit();
    void Rollback();

    // Runs one statement with bound arguments; gives the count of changed rows.
    int Execute(std::string_view sql, const SQLArguments& args = {});
    // A cached prepared statement for the text.
    Statement Prepare(std::string_view sql);

    // Throws the connection's last error as SQLiteException.
    [[noreturn]] void ThrowLastError(int code) const;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

} // namespace QuillGames::Database
