/*
 * Builds the SQL text for a record's table from its TableSchema and looks up columns by name.
 * TableMapping calls BuildStatements after each declared column, so the stored statements match
 * the columns known so far.
 */
#include "database/TableMapping.h"

#include <sqlite3.h>
#include <strings.h>

namespace QuillGames::Database
{

// An inner quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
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

// For the columns Id and Amount of CreditsDAO this gives ("Id" varchar primary key, "Amount"
// float). A table that already exists is left as it is, even if its columns differ.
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
    // Names and marks follow declaration order, which TableMapping::BindAll relies on when it
    // binds placeholders 1 to n.
    insertSql = "INSERT OR REPLACE INTO " + QuoteIdentifier(name) + " (" + names + ") VALUES (" + marks + ")";
    // Stays empty until a key column is declared.
    deleteSql = primaryKeyIndex >= 0 ? "DELETE FROM " + QuoteIdentifier(name) + " WHERE " +
                                           QuoteIdentifier(columns[static_cast<size_t>(primaryKeyIndex)].name) +
                                           " = ?"
                                     : std::string();
    clearSql = "DELETE FROM " + QuoteIdentifier(name);
    selectSql = "SELECT * FROM " + QuoteIdentifier(name);
    // Cleared because this method runs repeatedly; entry i must belong to column i.
    selectWhereSql.clear();
    for (const auto& column : columns)
        selectWhereSql.push_back(selectSql + " WHERE " + QuoteIdentifier(column.name) + " = ?");
}

namespace detail
{
bool SameName(std::string_view a, std::string_view b)
{
    // Sizes are compared first, since a string_view need not end in a null character.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
} // namespace detail

} // namespace QuillGames::Database
