/*
 * Keeps a moment as a count of 100 ns ticks since 0001-01-01 plus a kind, and works out calendar
 * fields from the count when asked. Dates pass through day numbers based on 1970 (DaysFromCivil
 * and CivilFromDays), shifted by 719162 days to the tick epoch. Conversions between local time and
 * UTC get an offset in seconds from TimeZone. ToString and TryParseExact both walk a format string
 * one run of equal characters at a time; on a bad format the first throws and the second returns
 * nothing.
 */
#include "engine/time/DateTime.h"

#include "engine/core/SystemClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace engine
{
namespace
{
constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counts years from March, so a leap day comes last in its year: January and February belong
    // to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the truncating division round
    // down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The 153/5 term gives the days before a month counted from March: 31 for April, 61 for May.
    // Adding -3 to an unsigned month wraps round and still comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and doe is
    // 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil
{
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, by the same eras and March-based years.
Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For 1970-01-01, doe is 135080: 135080 - 92 +
    // 3 is 134991, which gives year 369 of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the 153/5 term: day 306 gives 1532 / 153, which is 10, and so January. The return
    // line then adds the year that January and February lent.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Days since 0001-01-01 of the tick count.
int64_t DayNumber(int64_t ticks) { return ticks / TicksPerDay; }

// 719162 is the number of days from 0001-01-01 to 1970-01-01.
Civil CivilOf(int64_t ticks) { return CivilFromDays(DayNumber(ticks) - 719162); }

// Lets the clock reading and the zone conversions stop at the ends of the range, where a shift by
// some hours could otherwise leave it.
int64_t Clamp(int64_t ticks)
{
    if (ticks < 0)
        return 0;
    if (ticks > DateTime::MaxTicks)
        return DateTime::MaxTicks;
    return ticks;
}

// Rounds towards minus infinity where C++ division rounds towards zero: -1 by 10 gives -1, not 0.
// Seconds before 1970 and months counted backwards need this.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}


// For a position inside the format the result is at least 1, since the character equals itself.
size_t RunLength(std::string_view format, size_t pos)
{
    size_t n = 0;
    while (pos + n < format.size() && format[pos + n] == format[pos])
        ++n;
    return n;
}

// The sign is taken off first, so that -5400 gives "-01:30" with both parts positive. Seconds of
// an offset are dropped.
std::string OffsetText(int64_t offsetSeconds, bool colon)
{
    char sign = offsetSeconds < 0 ? '-' : '+';
    int64_t abs = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    return fmt::format("{}{:02}{}{:02}", sign, abs / 3600, colon ? ":" : "", abs / 60 % 60);
}

int64_t LocalOffsetOf(const DateTime& value)
{
    // The offset of a local value: that of the instant it stands for.
    int64_t wall = FloorDiv(value.Ticks() - DateTime::UnixEpochTicks, TicksPerSecond);
    int64_t utc = TimeZone::LocalToUtcSeconds(wall);
    return wall - utc;
}
} // namespace

namespace TimeZone
{
namespace
{
// Instants the clock's nanosecond time points can hold; beyond them the C library answers directly.
constexpr int64_t ClockRangeSeconds = int64_t{200} * 365 * 86400;

int64_t LibraryOffsetAt(int64_t utcUnixSeconds)
{
    std::time_t t = static_cast<std::time_t>(utcUnixSeconds);
    std::tm local{};
    // A time the C library cannot break down counts as having no offset.
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}
} // namespace

int64_t UtcOffsetSecondsAt(int64_t utcUnixSeconds)
{
    if (utcUnixSeconds < -ClockRangeSeconds || utcUnixSeconds > ClockRangeSeconds)
        return LibraryOffsetAt(utcUnixSeconds);
    // The engine's clock may fix the offset for a test; otherwise it asks the machine's zone (TZ).
    ISystemClock::TimePoint at{std::chrono::seconds(utcUnixSeconds)};
    return SystemClock::Current().UtcOffset(at).count();
}

int64_t LocalToUtcSeconds(int64_t localWallSeconds)
{
    // The offset in force at the instant the wall time names: guess with the offset at the wall time read
    // as UTC, then take the offset at that guess (settles across daylight-saving changes).
    int64_t guess = localWallSeconds - UtcOffsetSecondsAt(localWallSeconds);
    // Example: a zone goes from +2 to +1 at 01:00 UTC, and the wall time is 01:30. The offset at
    // 01:30 UTC is +1, so the guess is 00:30 UTC; there the offset is still +2, which gives 23:30
    // the day before.
    int64_t utc = localWallSeconds - UtcOffsetSecondsAt(guess);
    // Reached when the result does not agree with its own offset, as for a wall time that a change
    // to summer time skips. No offset fits such a time, so the next reading is taken as it stands.
    if (localWallSeconds - UtcOffsetSecondsAt(utc) != utc)
        utc = localWallSeconds - UtcOffsetSecondsAt(utc);
    return utc;
}
} // namespace TimeZone

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind)
{
    // The month is tested before DaysInMonth is called, because that throws a message of its own
    // for a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 719162;
    ticks_ = days * TicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * TicksPerSecond +
             int64_t{millisecond} * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow()
{
    auto now = SystemClock::UtcNow().time_since_epoch();
    // Nanoseconds divided by 100 are ticks; anything finer is lost.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(Clamp(UnixEpochTicks + ticks), DateTimeKind::Utc, 0);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw std::out_of_range("Month must be between one and twelve.");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime DateTime::FromUnixSeconds(int64_t seconds)
{
    // A result outside the range throws from AddTicks.
    return DateTime(UnixEpochTicks, DateTimeKind::Utc).AddTicks(TimeSpan::FromWholeSeconds(seconds).Ticks());
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

// Sunday is 0. For 1970-01-01 the day number is 719162, and 719163 % 7 is 4, a Thursday.
DayOfWeek DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((DayNumber(ticks_) + 1) % 7);
}

int DateTime::DayOfYear() const
{
    Civil c = CivilOf(ticks_);
    // Subtracting day numbers takes the leap day into account, so 31 December gives 365 or 366.
    return static_cast<int>(DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) -
                            DaysFromCivil(c.year, 1, 1)) +
           1;
}

DateTime DateTime::ToUniversalTime() const
{
    // Any kind other than Utc is read as local time here, whereas ToLocalTime reads any kind other
    // than Local as UTC. A value of neither kind is therefore shifted by both methods.
    if (kind_ == DateTimeKind::Utc)
        return *this;
    return DateTime(Clamp(ticks_ - LocalOffsetOf(*this) * TicksPerSecond), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const
{
    if (kind_ == DateTimeKind::Local)
        return *this;
    // Rounded down, so a fraction of a second before 1970 belongs to the second it falls in.
    int64_t utcSeconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
    int64_t offset = TimeZone::UtcOffsetSecondsAt(utcSeconds);
    return DateTime(Clamp(ticks_ + offset * TicksPerSecond), DateTimeKind::Local, 0);
}

DateTime DateTime::AddTicks(int64_t ticks) const
{
    // Compares with the room left on each side instead of adding first, so the test itself cannot
    // overflow.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(ticks_ + ticks, kind_, 0);
}

DateTime DateTime::AddMilliseconds(double value) const
{
    double ticks = value * static_cast<double>(TimeSpan::TicksPerMillisecond);
    // Tested before llround, whose result is unspecified for values that do not fit. NaN needs its
    // own test because it fails both comparisons.
    if (std::isnan(ticks) || ticks > static_cast<double>(MaxTicks) || ticks < -static_cast<double>(MaxTicks))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return AddTicks(static_cast<int64_t>(std::llround(ticks)));
}

DateTime DateTime::AddMonths(int months) const
{
    Civil c = CivilOf(ticks_);
    // Months counted from year 0. January 2024 minus one month is 24288 - 1 = 24287; rounded down
    // that is year 2023, with 11 left over, so December.
    int64_t index = int64_t{c.year} * 12 + (c.month - 1) + months;
    int64_t year = FloorDiv(index, 12);
    int month = static_cast<int>(index - year * 12) + 1;
    if (year < 1 || year > 9999)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    // The day is cut to the length of the new month: 31 January plus one month is 28 or 29
    // February. Going back a month does not restore the 31st.
    int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    DateTime date(static_cast<int>(year), month, day, 0, 0, 0, 0, kind_);
    // The date above was built at midnight, so the time of day is added back to the tick.
    return DateTime(date.ticks_ + ticks_ % TicksPerDay, kind_, 0);
}

std::string DateTime::ToString() const { return ToString("MM/dd/yyyy HH:mm:ss"); }

std::string DateTime::ToString(std::string_view format) const
{
    if (format.empty())
        return ToString();
    // The one-letter formats expand to full patterns and come back through this method. They must
    // be matched before the length test below, which rejects other single characters.
    if (format == "o" || format == "O")
        return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK");
    if (format == "s")
        return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss");
    if (format == "u")
        return ToString("yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
    // A single custom letter can still be used with a percent sign in front, as in "%d", since
    // that makes two characters.
    if (format.size() == 1)
        throw FormatError(fmt::format("Input string was not in a correct format: '{}'", format));

    Civil c = CivilOf(ticks_);
    std::string out;
    size_t i = 0;
    while (i < format.size())
    {
        char ch = format[i];
        // n is both the field width and the number of format characters to skip; cases that use up
        // a different number set it again.
        size_t n = RunLength(format, i);
        switch (ch)
        {
        case 'y':
            // For the year 2005, "y" writes 5, "yy" writes 05 and "yyyy" writes 2005.
            if (n <= 2)
                out += fmt::format("{:0{}}", c.year % 100, n);
            else
                out += fmt::format("{:0{}}", c.year, n);
            break;
        case 'M':
            if (n > 2)
                throw FormatError("Month names are not supported in this format");
            out += fmt::format("{:0{}}", c.month, n);
            break;
        case 'd':
            if (n > 2)
                throw FormatError("Day names are not supported in this format");
            out += fmt::format("{:0{}}", c.day, n);
            break;
        case 'H':
            out += fmt::format("{:0{}}", Hour(), std::min<size_t>(n, 2));
            break;
        case 'h':
            // Hours 0 and 12 both show as 12.
            out += fmt::format("{:0{}}", Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<size_t>(n, 2));
            break;
        case 'm':
            out += fmt::format("{:0{}}", Minute(), std::min<size_t>(n, 2));
            break;
        case 's':
            out += fmt::format("{:0{}}", Second(), std::min<size_t>(n, 2));
            break;
        case 't':
            out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
            break;
        case 'f':
        case 'F':
        {
            if (n > 7)
                throw FormatError("Too many fraction digits in the format");
            // Pads to seven digits and then cuts, so the fraction is truncated, not rounded:
            // 0.1299999 with "ff" gives 12.
            std::string text = fmt::format("{:07}", ticks_ % TicksPerSecond).substr(0, n);
            if (ch == 'F')
            {
                while (!text.empty() && text.back() == '0')
                    text.pop_back();
                // "ss.FFF" drops the dot as well when nothing follows it.
                if (text.empty() && !out.empty() && out.back() == '.')
                    out.pop_back();
            }
            out += text;
            break;
        }
        case 'K':
            // Each K stands by itself. A value that is neither Utc nor Local writes nothing for
            // it.
            n = 1;
            if (kind_ == DateTimeKind::Utc)
                out += 'Z';
            else if (kind_ == DateTimeKind::Local)
                out += OffsetText(LocalOffsetOf(*this), true);
            break;
        case 'z':
        {
            int64_t offset = kind_ == DateTimeKind::Utc ? 0 : LocalOffsetOf(*this);
            // An offset of 7200 seconds gives "+2" for z, "+02" for zz and "+02:00" for longer
            // runs.
            if (n == 1)
                out += fmt::format("{}{}", offset < 0 ? '-' : '+', (offset < 0 ? -offset : offset) / 3600);
            else if (n == 2)
                out += OffsetText(offset, false).substr(0, 3);
            else
                out += OffsetText(offset, true);
            break;
        }
        case '\'':
        case '"':
        {
            // The text runs to the next quote of the same sort, so the other sort may stand inside
            // it. n then covers both quotes.
            size_t end = format.find(ch, i + 1);
            if (end == std::string_view::npos)
                throw FormatError("Unterminated quoted string in the format");
            out += format.substr(i + 1, end - i - 1);
            n = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size())
                throw FormatError("Escape at the end of the format");
            out += format[i + 1];
            n = 2;
            break;
        case '%':
            // Skips the percent sign alone; the letter after it is handled on the next round.
            n = 1;
            break;
        default:
            out += ch;
            n = 1;
            break;
        }
        i += n;
    }
    return out;
}

namespace
{
// Takes as many digits as it can up to maxDigits. On failure pos and value are left alone. Callers
// ask for at most five digits, so the int cannot overflow.
bool ReadDigits(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits, int& value)
{
    size_t n = 0;
    int result = 0;
    while (n < maxDigits && pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9')
    {
        result = result * 10 + (text[pos + n] - '0');
        ++n;
    }
    if (n < minDigits)
        return false;
    pos += n;
    value = result;
    return true;
}

// Reads "Z", "+hh:mm", "-hh:mm" or "+hhmm"; nothing is also accepted for "K".
bool ReadOffset(std::string_view text, size_t& pos, std::optional<int64_t>& offset, bool& utc)
{
    if (pos < text.size() && text[pos] == 'Z')
    {
        utc = true;
        ++pos;
        return true;
    }
    // Without a sign the function succeeds with offset still empty, and the caller decides whether
    // that is allowed.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int hours = 0;
        int minutes = 0;
        if (!ReadDigits(text, pos, 2, 2, hours))
            return false;
        if (pos < text.size() && text[pos] == ':')
            ++pos;
        if (!ReadDigits(text, pos, 2, 2, minutes))
            return false;
        if (hours > 14 || minutes > 59)
            return false;
        // "-05:30" gives -(18000 + 1800), or -19800 seconds.
        offset = sign * (int64_t{hours} * 3600 + minutes * 60);
        return true;
    }
    return true;
}
} // namespace

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeKind kind)
{
    // Fields the format does not mention keep these values, so a time by itself lands on 1 January
    // of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool pm = false;
    bool hasAmPm = false;
    bool utc = false;
    std::optional<int64_t> offset;
    size_t pos = 0;
    size_t i = 0;
    while (i < format.size())
    {
        char ch = format[i];
        size_t n = RunLength(format, i);
        int* target = nullptr;
        switch (ch)
        {
        case 'y':
            target = &year;
            break;
        case 'M':
            target = &month;
            break;
        case 'd':
            target = &day;
            break;
        case 'H':
        case 'h':
            target = &hour;
            break;
        case 'm':
            target = &minute;
            break;
        case 's':
            target = &second;
            break;
        default:
            break;
        }
        // Plain number fields share one path and skip the second switch.
        if (target)
        {
            if ((ch != 'y' && n > 2) || n > 5)
                return std::nullopt;
            // A single letter takes one or two digits, a longer run exactly as many as its length:
            // "d" reads 7 or 17, while "dd" needs 07.
            size_t minDigits = n == 1 ? 1 : n;
            size_t maxDigits = n == 1 ? 2 : n;
            if (!ReadDigits(text, pos, minDigits, maxDigits, *target))
                return std::nullopt;
            // Two-digit years from 00 to 49 become 2000 to 2049, and 50 to 99 become 1950 to 1999.
            if (ch == 'y' && n <= 2)
                year += year < 50 ? 2000 : 1900;
            i += n;
            continue;
        }
        switch (ch)
        {
        case 'f':
        case 'F':
        {
            if (n > 7)
                return std::nullopt;
            size_t start = pos;
            int digit = 0;
            int64_t value = 0;
            size_t count = 0;
            while (count < n && ReadDigits(text, pos, 1, 1, digit))
            {
                value = value * 10 + digit;
                ++count;
            }
            // f needs every digit it names, while F accepts fewer.
            if (ch == 'f' && count != n)
                return std::nullopt;
            // Rejects a dot with no digit after it, as in "12." for "ss.FFF".
            if (ch == 'F' && count == 0 && start > 0 && text[start - 1] == '.')
                return std::nullopt;
            // Scales to ticks whatever the number of digits read: "25" becomes 2500000, a quarter
            // of a second.
            for (size_t k = count; k < 7; ++k)
                value *= 10;
            fraction = value;
            break;
        }
        case 't':
        {
            std::string_view rest = text.substr(pos);
            if (rest.starts_with("AM") || rest.starts_with("PM"))
            {
                pm = rest[0] == 'P';
                pos += n == 1 ? 1 : 2;
            }
            else if (n == 1 && (rest.starts_with("A") || rest.starts_with("P")))
            {
                pm = rest[0] == 'P';
                pos += 1;
            }
            else
                return std::nullopt;
            hasAmPm = true;
            break;
        }
        case 'K':
        case 'z':
            n = ch == 'K' ? 1 : n;
            if (!ReadOffset(text, pos, offset, utc))
                return std::nullopt;
            // K may match nothing, but z needs an offset or a Z.
            if (ch == 'z' && !offset && !utc)
                return std::nullopt;
            break;
        case '\'':
        case '"':
        {
            size_t end = format.find(ch, i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            std::string_view literal = format.substr(i + 1, end - i - 1);
            // pos never passes the end of the text, so substr cannot throw; a text that ends too
            // early just compares unequal.
            if (text.substr(pos, literal.size()) != literal)
                return std::nullopt;
            pos += literal.size();
            n = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size() || pos >= text.size() || text[pos] != format[i + 1])
                return std::nullopt;
            ++pos;
            n = 2;
            break;
        case '%':
            n = 1;
            break;
        default:
            if (pos >= text.size() || text[pos] != ch)
                return std::nullopt;
            ++pos;
            n = 1;
            break;
        }
        i += n;
    }
    // Text left over after the format is used up makes the parse fail.
    if (pos != text.size())
        return std::nullopt;
    if (hasAmPm)
    {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 AM is hour 0 and 12 PM is hour 12.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Tested here so that bad input returns nothing; the constructor below would throw.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    DateTime value(year, month, day, hour, minute, second, 0, kind);
    value.ticks_ += fraction;
    // A Z in the text overrides the kind passed in.
    if (utc)
        return DateTime(value.ticks_, DateTimeKind::Utc, 0);
    if (offset)
    {
        // Wall time minus offset is UTC: 12:00 at +02:00 is 10:00 UTC. The result is then turned
        // into local time, whatever kind was passed in.
        int64_t ticks = value.ticks_ - *offset * TicksPerSecond;
        if (ticks < 0 || ticks > MaxTicks)
            return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc, 0).ToLocalTime();
    }
    return value;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeKind kind)
{
    auto value = TryParseExact(text, format, kind);
    if (!value)
        throw FormatError(fmt::format("String '{}' was not recognized as a valid DateTime.", text));
    return *value;
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text)
{
    // The dot in this pattern must be present in the text even though F may match fewer digits, so
    // text without a fraction needs the second pattern.
    if (auto value = TryParseExact(text, "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"))
        return value;
    return TryParseExact(text, "yyyy'-'MM'-'dd'T'HH':'mm':'ssK");
}

} // namespace engine
