#pragma once

#include <stdexcept>
#include <string>

namespace QuillGames::Database
{

// An error reported by SQLite, carrying its result code.
class SQLiteException : public std::runtime_error
{
public:
    SQLiteException(int extendedCode, const std::string& message)
        : std::runtime_error(message), extendedCode_(extendedCode)
    {
    }

    // The primary result code (SQLITE_BUSY is 5, whatever the extended code says).
    int ResultCode() const { return extendedCode_ & 0xff; }
    int ExtendedResultCode() const { return extendedCode_; }

private:
    int extendedCode_;
};

// A failure of one database request, after it was logged; the inner error is nested.
class DatabaseRequestException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace QuillGames::Database
