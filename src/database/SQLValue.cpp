#include "database/SQLValue.h"

#include <charconv>
#include <fmt/format.h>

namespace QuillGames::Database
{

std::string FormatDateTime(std::chrono::sys_seconds time)
{
    using namespace std::chrono;
    auto days = floor<std::chrono::days>(time);
    year_month_day date(days);
    hh_mm_ss<seconds> clock(time - days);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

namespace
{
bool ReadNumber(std::string_view text, size_t at, size_t length, int& value)
{
    if (at + length > text.size())
        return false;
    for (size_t i = at; i < at + length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return true;
}
} // namespace

bool ParseDateTime(std::string_view text, std::chrono::sys_seconds& time)
{
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':')
        return false;
    if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, mo) || !ReadNumber(text, 8, 2, d) ||
        !ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, mi) || !ReadNumber(text, 17, 2, s))
        return false;
    year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok() || h > 23 || mi > 59 || s > 59)
        return false;
    time = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
    return true;
}

} // namespace QuillGames::Database
