#pragma once

#include "database/AsyncDatabaseRequest.h"
#include "database/DatabaseContext.h"
#include "database/SQLiteException.h"
#include "database/TableMapping.h"
#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::Database
{

namespace detail
{
// The failure of a write transaction: a busy database gives false, with the transaction left for the worker to
// roll back and retry; any other error is logged with the template, rolled back and raised again (nested in a
// DatabaseRequestException). Called from inside the catch block.
bool FailTransaction(DatabaseContext& context, const TableSchema& schema, std::string_view errorTemplate,
                     const std::exception& error);

// Runs one write in a transaction: begin, make sure of the table, act, commit; failures as FailTransaction.
template <class Action>
bool RunTransaction(DatabaseContext& context, const TableSchema& schema, std::string_view errorTemplate,
                    Action&& action)
{
    try
    {
        context.BeginTransaction();
        context.AssureTableExistence(schema);
        action(context.Connection());
        context.CommitTransaction();
        return true;
    }
    catch (const std::exception& error)
    {
        return FailTransaction(context, schema, errorTemplate, error);
    }
}

// Logs "{template}" with the error and raises it again as a request error (for reads).
[[noreturn]] void FailRead(std::string_view errorTemplate, const TableSchema& schema, const std::exception& error);

bool IsBusy(const std::exception& error);

// Which member each result column goes to; result columns without a member are ignored, members without a column
// keep their defaults.
template <class T> std::vector<std::pair<int, const ColumnBase<T>*>> ReadersOf(sqlite3_stmt* stmt)
{
    const auto& mapping = T::Mapping();
    const auto& schema = mapping.Schema();
    std::vector<std::pair<int, const ColumnBase<T>*>> readers;
    int count = ColumnCountOf(stmt);
    for (int c = 0; c < count; ++c)
    {
        int index = schema.ColumnIndex(ColumnNameOf(stmt, c));
        if (index >= 0)
            readers.emplace_back(c, &mapping.ColumnAt(static_cast<size_t>(index)));
    }
    return readers;
}

template <class T>
void ReadRow(T& row, sqlite3_stmt* stmt, const std::vector<std::pair<int, const ColumnBase<T>*>>& readers)
{
    for (const auto& [column, reader] : readers)
        reader->ReadIntoDefault(row, stmt, column);
}

template <class T> std::vector<T> ReadRows(Statement& statement)
{
    sqlite3_stmt* stmt = statement.Handle();
    auto readers = ReadersOf<T>(stmt);
    std::vector<T> rows;
    while (statement.Step())
        ReadRow(rows.emplace_back(), stmt, readers);
    return rows;
}

// The first row, or nothing.
template <class T> std::optional<T> ReadFirst(Statement& statement)
{
    if (!statement.Step())
        return std::nullopt;
    std::optional<T> row(std::in_place);
    ReadRow(*row, statement.Handle(), ReadersOf<T>(statement.Handle()));
    return row;
}

// Inserts or replaces each record by its key through one prepared statement: bind, step, reset.
template <class T> void InsertOrReplace(SQLiteConnection& connection, const T* records, size_t count)
{
    const auto& mapping = T::Mapping();
    auto statement = connection.Prepare(mapping.Schema().InsertOrReplaceSql());
    for (size_t i = 0; i < count; ++i)
    {
        mapping.BindAll(records[i], statement.Handle());
        statement.RunAndReset();
    }
}

template <class T> void DeleteByKey(SQLiteConnection& connection, const T* records, size_t count)
{
    const auto& mapping = T::Mapping();
    auto statement = connection.Prepare(mapping.Schema().DeleteByKeySql());
    for (size_t i = 0; i < count; ++i)
    {
        mapping.BindKey(records[i], statement.Handle());
        statement.RunAndReset();
    }
}
} // namespace detail

// The game database as features see it. Every operation only builds a request and queues it on the
// database's worker; requests run one at a time in the order queued. Awaitable forms complete once the
// request has been carried out and fail with its error when it was dropped; the fire-and-forget forms
// (ending in Async for writes) only log their failure.
class IDatabase
{
public:
    static constexpr const char* ERROR_ON_SAVE_TEMPLATE = "Failed to save of type {0} with error {1}";
    static constexpr const char* ERROR_ON_DELETE_TEMPLATE = "Failed to delete object of type {0} with error {1}";
    static constexpr const char* ERROR_ON_DELETE_ALL_TEMPLATE = "Failed to clear DB of type {0}, with error: {1}";
    static constexpr const char* ERROR_ON_WRITE_QUERY_TEMPLATE =
        "Failed to write query in DB of type {0}, with error {1}";
    static constexpr const char* ERROR_ON_GET_TABLE_TEMPLATE = "Failed to get table of type {0} with error {1}";

    virtual ~IDatabase() = default;

    virtual void EnqueueRequest(std::shared_ptr<AsyncDatabaseRequest> request) = 0;
    // True when the file was damaged at opening and a new, empty database took its place.
    virtual bool ReplacedDamagedFile() const { return false; }

    // Whole-file access: the connection is closed around the file work and opened again afterwards.
    virtual engine::Task<void> RewriteDatabase(std::vector<uint8_t> bytes) = 0;
    virtual engine::Task<std::vector<uint8_t>> GetBytes() = 0;

    // Everything queued between these two requests is one transaction: each request then runs in a savepoint
    // inside it, and rolling the scope back undoes them all (data migrations run this way).
    virtual engine::Task<void> BeginTransactionScope() = 0;
    virtual engine::Task<void> CommitTransactionScope() = 0;
    virtual engine::Task<void> RollbackTransactionScope() = 0;

    // Insert or replace by primary key; all records of one call in one transaction.
    template <DaoRecord T> engine::Task<void> InsertData(T record) { return Wait(EnqueueInsertOne<T>(std::move(record))); }
    template <DaoRecord T> engine::Task<void> InsertData(std::vector<T> records)
    {
        return Wait(EnqueueInsert<T>(std::move(records)));
    }
    template <DaoRecord T> void InsertDataAsync(T record) { EnqueueInsertOne<T>(std::move(record)); }
    template <DaoRecord T> void InsertDataAsync(std::vector<T> records) { EnqueueInsert<T>(std::move(records)); }
    template <DaoRecord T> void InsertDataAsyncAwaitable(T record) { InsertDataAsync(std::move(record)); }
    template <DaoRecord T> void InsertDataAsyncAwaitable(std::vector<T> records)
    {
        InsertDataAsync(std::move(records));
    }

    // Delete by primary key.
    template <DaoRecord T> engine::Task<void> DeleteData(T record)
    {
        return Wait(EnqueueDelete<T>(std::vector<T>{std::move(record)}));
    }
    template <DaoRecord T> engine::Task<void> DeleteData(std::vector<T> records)
    {
        return Wait(EnqueueDelete<T>(std::move(records)));
    }
    template <DaoRecord T> void DeleteDataAsync(T record) { EnqueueDelete<T>(std::vector<T>{std::move(record)}); }
    template <DaoRecord T> void DeleteDataAsync(std::vector<T> records) { EnqueueDelete<T>(std::move(records)); }
    template <DaoRecord T> void DeleteDataAsyncAwaitable(T record) { DeleteDataAsync(std::move(record)); }
    template <DaoRecord T> void DeleteDataAsyncAwaitable(std::vector<T> records)
    {
        DeleteDataAsync(std::move(records));
    }

    // Deletes every row; the table stays.
    template <DaoRecord T> engine::Task<void> ClearTable() { return Wait(EnqueueClear<T>()); }
    template <DaoRecord T> void ClearTableAsync() { EnqueueClear<T>(); }
    template <DaoRecord T> void ClearTableAsyncAwaitable() { EnqueueClear<T>(); }

    // Every row of T's table; the table is made when missing.
    template <DaoRecord T> engine::Task<std::vector<T>> GetTable()
    {
        const TableSchema* schema = &T::Mapping().Schema();
        auto request = MakeValueRequest<std::vector<T>>(
            [schema](DatabaseContext& context, std::vector<T>& rows)
            {
                try
                {
                    context.AssureTableExistence(*schema);
                    auto statement = context.Connection().Prepare(schema->SelectAllSql());
                    rows = detail::ReadRows<T>(statement);
                    return true;
                }
                catch (const std::exception& error)
                {
                    if (detail::IsBusy(error))
                        return false;
                    detail::FailRead(ERROR_ON_GET_TABLE_TEMPLATE, *schema, error);
                }
            },
            RequestsDescribed() ? "Getting table of type " + schema->name + " async" : std::string());
        auto result = request->Result(); // before the worker can finish it
        EnqueueRequest(std::move(request));
        return result;
    }
    template <DaoRecord T> engine::Task<std::vector<T>> GetTableAsync() { return GetTable<T>(); }
    template <DaoRecord T> engine::Task<std::vector<T>> GetTableAsyncAwaitable() { return GetTable<T>(); }

    // A statement with "?" placeholders and bound arguments, in a transaction on T's table; rows are dropped.
    // `error` is not used: failures are logged with ERROR_ON_WRITE_QUERY_TEMPLATE.
    template <DaoRecord T> engine::Task<void> WriteQuery(std::string query, std::string error, SQLArguments args = {})
    {
        return Wait(EnqueueWriteQueries<T>({std::move(query)}, std::move(args)));
    }
    template <DaoRecord T>
    void WriteQueryAsync(std::string query, std::string error, SQLArguments args = {})
    {
        EnqueueWriteQueries<T>({std::move(query)}, std::move(args));
    }
    template <DaoRecord T>
    void WriteQueryAsyncAwaitable(std::string query, std::string error, SQLArguments args = {})
    {
        EnqueueWriteQueries<T>({std::move(query)}, std::move(args));
    }
    // Each text in order, without arguments, all in one transaction.
    template <DaoRecord T> engine::Task<void> WriteQuery(std::vector<std::string> queries, std::string error)
    {
        return Wait(EnqueueWriteQueries<T>(std::move(queries), {}));
    }
    template <DaoRecord T> void WriteQueryAsync(std::vector<std::string> queries, std::string error)
    {
        EnqueueWriteQueries<T>(std::move(queries), {});
    }
    template <DaoRecord T> void WriteQueryAsyncAwaitable(std::vector<std::string> queries, std::string error)
    {
        EnqueueWriteQueries<T>(std::move(queries), {});
    }

    // True while the file holds no table at all: made (or left zero bytes long by a run killed at once) before
    // anything was written to it.
    engine::Task<bool> HoldsNoTable()
    {
        auto request = MakeValueRequest<bool>(
            [](DatabaseContext& context, bool& empty)
            {
                try
                {
                    auto statement =
                        context.Connection().Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
                    empty = statement.Step() && sqlite3_column_int(statement.Handle(), 0) == 0;
                    return true;
                }
                catch (const std::exception& error)
                {
                    if (detail::IsBusy(error))
                        return false;
                    throw;
                }
            },
            RequestsDescribed() ? std::string("Counting the tables") : std::string());
        auto result = request->Result();
        EnqueueRequest(std::move(request));
        return result;
    }

    // A query with "?" placeholders and bound arguments, its rows mapped to T. On failure `error` is logged with
    // {0} = the error's message.
    template <DaoRecord T>
    engine::Task<std::vector<T>> ReadQuery(std::string query, std::string error, SQLArguments args = {})
    {
        const TableSchema* schema = &T::Mapping().Schema();
        std::string debugInfo = RequestsDescribed()
                                    ? "Reading Query " + query + " to get list of type " + schema->name + " async"
                                    : std::string();
        auto request = MakeValueRequest<std::vector<T>>(
            [schema, query = std::move(query), error = std::move(error),
             args = std::move(args)](DatabaseContext& context, std::vector<T>& rows)
            {
                try
                {
                    context.AssureTableExistence(*schema);
                    auto statement = context.Connection().Prepare(query);
                    statement.BindAll(args);
                    rows = detail::ReadRows<T>(statement);
                    return true;
                }
                catch (const std::exception& failure)
                {
                    if (detail::IsBusy(failure))
                        return false;
                    detail::FailRead(error, *schema, failure);
                }
            },
            std::move(debugInfo));
        auto result = request->Result(); // before the worker can finish it
        EnqueueRequest(std::move(request));
        return result;
    }
    template <DaoRecord T>
    engine::Task<std::vector<T>> ReadQueryAsync(std::string query, std::string error, SQLArguments args = {})
    {
        return ReadQuery<T>(std::move(query), std::move(error), std::move(args));
    }
    template <DaoRecord T>
    engine::Task<std::vector<T>> ReadQueryAsyncAwaitable(std::string query, std::string error, SQLArguments args = {})
    {
        return ReadQuery<T>(std::move(query), std::move(error), std::move(args));
    }

    // The first row whose column `key` equals `value`, or nothing. `key` must be one of T's columns: it is the
    // one name that goes into the query text, so anything else is refused. The query text is the schema's own;
    // the worker reads the row straight into the task the caller awaits.
    template <DaoRecord T> engine::Task<std::optional<T>> GetObjectOrDefault(std::string key, SQLValue value)
    {
        const TableSchema* schema = &T::Mapping().Schema();
        int column = schema->ColumnIndex(key);
        if (column < 0)
        {
            std::string message = "GetObjectOrDefault: " + key + " is not a column of " + schema->name;
            LogError(message);
            return engine::Task<std::optional<T>>::FromException(
                std::make_exception_ptr(std::invalid_argument(message)));
        }
        const std::string& sql = schema->SelectWhereSql(static_cast<size_t>(column));
        auto request = MakeValueRequest<std::optional<T>>(
            [schema, &sql, value = std::move(value)](DatabaseContext& context, std::optional<T>& row)
            {
                try
                {
                    context.AssureTableExistence(*schema);
                    auto statement = context.Connection().Prepare(sql);
                    statement.Bind(1, value);
                    row = detail::ReadFirst<T>(statement);
                    return true;
                }
                catch (const std::exception& failure)
                {
                    if (detail::IsBusy(failure))
                        return false;
                    detail::FailRead("{0}", *schema, failure);
                }
            },
            RequestsDescribed() ? "Reading Query " + sql + " to get list of type " + schema->name + " async"
                                : std::string());
        auto result = request->Result(); // before the worker can finish it
        EnqueueRequest(std::move(request));
        return result;
    }
    template <DaoRecord T> engine::Task<std::optional<T>> GetObjectOrDefaultAsync(std::string key, SQLValue value)
    {
        return GetObjectOrDefault<T>(std::move(key), std::move(value));
    }
    template <DaoRecord T>
    engine::Task<std::optional<T>> GetObjectOrDefaultAsyncAwaitable(std::string key, SQLValue value)
    {
        return GetObjectOrDefault<T>(std::move(key), std::move(value));
    }

    // Queues a write transaction on T's table whose action runs on the worker with the open connection.
    template <DaoRecord T>
    std::shared_ptr<AsyncDatabaseRequest> EnqueueTransactionRequest(std::function<void(SQLiteConnection&)> action,
                                                                    const char* errorTemplate)
    {
        const TableSchema* schema = &T::Mapping().Schema();
        auto request = MakeRequest(
            [schema, errorTemplate, action = std::move(action)](DatabaseContext& context, AsyncDatabaseRequest&)
            { return detail::RunTransaction(context, *schema, errorTemplate, action); });
        EnqueueRequest(request);
        return request;
    }

protected:
    static void LogError(const std::string& message);

private:
    static engine::Task<void> Wait(std::shared_ptr<AsyncDatabaseRequest> request) { return request->WaitSuccess(); }

    // The common single-record write: the record lives inside the request, one allocation in all.
    template <class T> std::shared_ptr<AsyncDatabaseRequest> EnqueueInsertOne(T record)
    {
        auto request = MakeRequest(
            [record = std::move(record)](DatabaseContext& context, AsyncDatabaseRequest&)
            {
                return detail::RunTransaction(context, T::Mapping().Schema(), ERROR_ON_SAVE_TEMPLATE,
                                              [&](SQLiteConnection& connection)
                                              { detail::InsertOrReplace(connection, &record, 1); });
            });
        EnqueueRequest(request);
        return request;
    }

    template <class T> std::shared_ptr<AsyncDatabaseRequest> EnqueueInsert(std::vector<T> records)
    {
        auto request = MakeRequest(
            [records = std::move(records)](DatabaseContext& context, AsyncDatabaseRequest&)
            {
                return detail::RunTransaction(context, T::Mapping().Schema(), ERROR_ON_SAVE_TEMPLATE,
                                              [&](SQLiteConnection& connection)
                                              { detail::InsertOrReplace(connection, records.data(), records.size()); });
            });
        EnqueueRequest(request);
        return request;
    }

    template <class T> std::shared_ptr<AsyncDatabaseRequest> EnqueueDelete(std::vector<T> records)
    {
        auto request = MakeRequest(
            [records = std::move(records)](DatabaseContext& context, AsyncDatabaseRequest&)
            {
                return detail::RunTransaction(context, T::Mapping().Schema(), ERROR_ON_DELETE_TEMPLATE,
                                              [&](SQLiteConnection& connection)
                                              { detail::DeleteByKey(connection, records.data(), records.size()); });
            });
        EnqueueRequest(request);
        return request;
    }

    template <class T> std::shared_ptr<AsyncDatabaseRequest> EnqueueClear()
    {
        const TableSchema* schema = &T::Mapping().Schema();
        auto request = MakeRequest(
            [schema](DatabaseContext& context, AsyncDatabaseRequest&)
            {
                return detail::RunTransaction(context, *schema, ERROR_ON_DELETE_ALL_TEMPLATE,
                                              [&](SQLiteConnection& connection)
                                              { connection.Execute(schema->ClearSql()); });
            });
        EnqueueRequest(request);
        return request;
    }

    template <class T>
    std::shared_ptr<AsyncDatabaseRequest> EnqueueWriteQueries(std::vector<std::string> queries, SQLArguments args)
    {
        const TableSchema* schema = &T::Mapping().Schema();
        auto request = MakeRequest(
            [schema, queries = std::move(queries), args = std::move(args)](DatabaseContext& context,
                                                                            AsyncDatabaseRequest&)
            {
                return detail::RunTransaction(context, *schema, ERROR_ON_WRITE_QUERY_TEMPLATE,
                                              [&](SQLiteConnection& connection)
                                              {
                                                  for (const auto& query : queries)
                                                      connection.Execute(query, args);
                                              });
            });
        EnqueueRequest(request);
        return request;
    }
};

} // namespace QuillGames::Database
