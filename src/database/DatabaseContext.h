#pragma once

#include "database/SQLiteConnection.h"
#include "database/TableMapping.h"

#include <string>

namespace QuillGames::Database
{

// What a request sees while the worker carries it out: the open connection and the table bookkeeping.
class DatabaseContext
{
public:
    virtual ~DatabaseContext() = default;

    // Throws when the connection is closed.
    virtual SQLiteConnection& Connection() = 0;
    virtual const std::string& DatabaseName() const = 0;

    // Creates the table or adds the columns it lacks. Inside a transaction the table only counts as made once
    // that transaction commits.
    virtual void AssureTableExistence(const TableSchema& schema) = 0;

    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
};

} // namespace QuillGames::Database
