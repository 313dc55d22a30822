#include "database/TableMapping.h"

#include <sqlite3.h>
#include <strings.h>

namespace QuillGames::Database
{

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

bool TableSchema::HasColumn(std::string_view column) const
{
    for (const auto& c : columns)
    {
        if (detail::SameName(c.name, column))
            return true;
    }
    return false;
}

int TableSchema::ColumnIndex(std::string_view column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (detail::SameName(columns[i].name, column))
            return static_cast<int>(i);
    }
    return -1;
}

void TableSchema::Validate() const
{
    if (primaryKeyIndex < 0)
        throw std::logic_error("The record of table " + name + " must declare exactly one primary key");
}

std::string TableSchema::CreateSql() const
{
    std::string sql = "CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(name) + " (";
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (i > 0)
            sql += ", ";
        sql += QuoteIdentifier(columns[i].name) + " " + columns[i].declaredType;
        if (columns[i].primaryKey)
            sql += " primary key";
    }
    return sql + ")";
}

void TableSchema::BuildStatements()
{
    std::string names, marks;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        names += (i ? ", " : "") + QuoteIdentifier(columns[i].name);
        marks += i ? ", ?" : "?";
    }
    insertSql = "INSERT OR REPLACE INTO " + QuoteIdentifier(name) + " (" + names + ") VALUES (" + marks + ")";
    deleteSql = primaryKeyIndex >= 0 ? "DELETE FROM " + QuoteIdentifier(name) + " WHERE " +
                                           QuoteIdentifier(columns[static_cast<size_t>(primaryKeyIndex)].name) +
                                           " = ?"
                                     : std::string();
    clearSql = "DELETE FROM " + QuoteIdentifier(name);
    selectSql = "SELECT * FROM " + QuoteIdentifier(name);
    selectWhereSql.clear();
    for (const auto& column : columns)
        selectWhereSql.push_back(selectSql + " WHERE " + QuoteIdentifier(column.name) + " = ?");
}

namespace detail
{
void BindNull(sqlite3_stmt* stmt, int index) { sqlite3_bind_null(stmt, index); }
void BindInt64(sqlite3_stmt* stmt, int index, int64_t value) { sqlite3_bind_int64(stmt, index, value); }
void BindDouble(sqlite3_stmt* stmt, int index, double value) { sqlite3_bind_double(stmt, index, value); }
// The record outlives the statement's step, so SQLite need not copy the bytes.
void BindText(sqlite3_stmt* stmt, int index, std::string_view value)
{
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}
void BindBlob(sqlite3_stmt* stmt, int index, const std::vector<uint8_t>& value)
{
    sqlite3_bind_blob(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}
void BindTextCopy(sqlite3_stmt* stmt, int index, const std::string& value)
{
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}
bool IsNull(sqlite3_stmt* stmt, int column) { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
int64_t ColumnInt64(sqlite3_stmt* stmt, int column) { return sqlite3_column_int64(stmt, column); }
double ColumnDouble(sqlite3_stmt* stmt, int column) { return sqlite3_column_double(stmt, column); }
std::string_view ColumnText(sqlite3_stmt* stmt, int column)
{
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}
std::vector<uint8_t> ColumnBlob(sqlite3_stmt* stmt, int column)
{
    auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, column));
    auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}
int ColumnCountOf(sqlite3_stmt* stmt) { return sqlite3_column_count(stmt); }
std::string_view ColumnNameOf(sqlite3_stmt* stmt, int column)
{
    const char* name = sqlite3_column_name(stmt, column);
    return name ? std::string_view(name) : std::string_view();
}
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
} // namespace detail

} // namespace QuillGames::Database
