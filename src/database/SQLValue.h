#pragma once

#include "engine/time/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QuillGames::Database
{

// One value bound to a "?" placeholder of a query.
using SQLValue = std::variant<std::nullptr_t, int64_t, double, std::string, std::vector<uint8_t>>;
using SQLArguments = std::vector<SQLValue>;

// The text of a date-and-time column: "yyyy-MM-dd HH:mm:ss" in UTC (see ColumnTraits<engine::DateTime>).
std::string FormatDateTime(engine::DateTime time);
// Reads that text (a 'T' in place of the space and fractions of a second are accepted) as UTC; the default
// DateTime when the text is no date.
engine::DateTime ParseDateTime(std::string_view text);

} // namespace QuillGames::Database
