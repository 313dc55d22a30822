/*
 * Turns an exception caught while a request runs into one of two outcomes: false for a busy
 * database, or a logged DatabaseRequestException with the cause nested in it. The header's
 * templates call these functions from their catch blocks, writes through FailTransaction and typed
 * reads through FailRead. Those reads test IsBusy first, because FailRead does not return.
 */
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

bool FailTransaction(DatabaseContext& context, const TableSchema& schema, std::string_view errorTemplate,
                     const std::exception& error)
{
    if (IsBusy(error))
        return false; // the worker rolls back and runs the request again
    std::string text = fmt::format(fmt::runtime(errorTemplate), schema.name, error.what());
    engine::Log::Error(text, Channel);
    // A failing rollback is swallowed, so the error raised below is still the one that broke the
    // write.
    try
    {
        context.RollbackTransaction();
    }
    catch (...)
    {
    }
    std::throw_with_nested(DatabaseRequestException(text));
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
        // A template such as "bad {5}" asks for an argument that is not there.
        text = std::string(errorTemplate) + " " + error.what();
    }
    engine::Log::Error(text, Channel);
    std::throw_with_nested(DatabaseRequestException(text));
}

} // namespace detail
} // namespace QuillGames::Database
