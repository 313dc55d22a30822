#include "database/IDatabase.h"

#include "engine/log/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace QuillGames::Database
{

namespace
{
constexpr const char* Channel = "database";
}

void IDatabase::LogError(const std::string& message) { engine::Log::Error(message, Channel); }

namespace detail
{

bool IsBusy(const std::exception& error)
{
    auto* sqlite = dynamic_cast<const SQLiteException*>(&error);
    return sqlite && sqlite->ResultCode() == SQLITE_BUSY;
}

bool RunTransaction(DatabaseContext& context, const TableSchema& schema, std::string_view errorTemplate,
                    const std::function<void(SQLiteConnection&)>& action)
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
        if (IsBusy(error))
            return false; // the worker rolls back and runs the request again
        std::string text = fmt::format(fmt::runtime(errorTemplate), schema.name, error.what());
        engine::Log::Error(text, Channel);
        try
        {
            context.RollbackTransaction();
        }
        catch (...)
        {
        }
        std::throw_with_nested(DatabaseRequestException(text));
    }
}

void FailRead(std::string_view errorTemplate, const TableSchema& schema, const std::exception& error)
{
    std::string text;
    try
    {
        // The caller's template takes the error as {0}; the get-table template the table first, then the error.
        text = errorTemplate == IDatabase::ERROR_ON_GET_TABLE_TEMPLATE
                   ? fmt::format(fmt::runtime(errorTemplate), schema.name, error.what())
                   : fmt::format(fmt::runtime(errorTemplate), error.what(), schema.name);
    }
    catch (const fmt::format_error&)
    {
        text = std::string(errorTemplate) + " " + error.what();
    }
    engine::Log::Error(text, Channel);
    std::throw_with_nested(DatabaseRequestException(text));
}

void InsertOrReplace(SQLiteConnection& connection, const TableSchema& schema,
                     const std::function<void(sqlite3_stmt*)>& bind)
{
    auto statement = connection.Prepare(schema.InsertOrReplaceSql());
    bind(statement.Handle());
    statement.Run();
}

void DeleteByKey(SQLiteConnection& connection, const TableSchema& schema,
                 const std::function<void(sqlite3_stmt*)>& bind)
{
    auto statement = connection.Prepare(schema.DeleteByKeySql());
    bind(statement.Handle());
    statement.Run();
}

} // namespace detail
} // namespace QuillGames::Database
