#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace QuillGames::Database
{

// One value bound to a "?" placeholder of a query.
using SQLValue = std::variant<std::nullptr_t, int64_t, double, std::string, std::vector<uint8_t>>;
using SQLArguments = std::vector<SQLValue>;

// Date-and-time columns hold "yyyy-MM-dd HH:mm:ss" text in UTC; fractions of a second are dropped.
std::string FormatDateTime(std::chrono::sys_seconds time);
// Reads the text written by FormatDateTime (a 'T' in place of the space and trailing fractions are accepted);
// false when the text is no date.
bool ParseDateTime(std::string_view text, std::chrono::sys_seconds& time);

} // namespace QuillGames::Database
