/*
 * Builds time spans from doubles or whole seconds and prints them in the constant form or under a
 * custom format. The factories clamp to the tick range instead of overflowing. Both printers take
 * the magnitude as an unsigned count and divide each field out of it, so no field carries a sign.
 * The custom printer walks the format left to right, one run, literal or escape per step, and
 * throws FormatError at the first piece it can't accept.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <fmt/format.h>

namespace engine
{
namespace
{
// Counts how many times `c` repeats from `pos`.
size_t RunLength(std::string_view format, size_t pos, char c)
{
    size_t n = 0;
    while (pos + n < format.size() && format[pos + n] == c)
        ++n;
    return n;
}

// Negating in unsigned arithmetic keeps INT64_MIN valid: its magnitude, 2^63, does not fit
// int64_t.
uint64_t AbsTicks(int64_t ticks)
{
    return ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
}

// `digits` is a minimum width, so 12 under one digit prints "12" rather than being cut.
void AppendPadded(std::string& out, uint64_t value, size_t digits)
{
    out += fmt::format("{:0{}}", value, digits);
}

// The first `digits` digits of the 7-digit tick fraction; trailing zeros dropped when `trim`.
void AppendFraction(std::string& out, uint64_t fractionTicks, size_t digits, bool trim)
{
    // Padding to seven digits before cutting keeps leading zeros: 500,000 ticks give "0500000",
    // three digits of it "050", trimmed "05".
    std::string text = fmt::format("{:07}", fractionTicks).substr(0, digits);
    if (trim)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
    }
    out += text;
}
} // namespace

TimeSpan TimeSpan::FromUnits(double value, int64_t scale)
{
    // NaN fails both comparisons below and would reach the integer cast.
    if (std::isnan(value))
        return Zero();
    double ticks = value * static_cast<double>(scale);
    // As a double this bound is 2^63, one above INT64_MAX, so equality must clamp too; casting it
    // would be undefined.
    if (ticks >= 9.2233720368547758e18)
        return MaxValue();
    if (ticks <= -9.2233720368547758e18)
        return MinValue();
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::FromWholeSeconds(int64_t seconds)
{
    constexpr int64_t limit = INT64_MAX / TicksPerSecond;
    if (seconds > limit)
        return MaxValue();
    if (seconds < -limit)
        return MinValue();
    return TimeSpan(seconds * TicksPerSecond);
}

std::string TimeSpan::ToString() const
{
    // 1 day, 2 hours and 4.5 seconds print as "1.02:00:04.5000000".
    uint64_t abs = AbsTicks(ticks_);
    std::string out;
    if (ticks_ < 0)
        out += '-';
    uint64_t days = abs / TicksPerDay;
    if (days > 0)
        out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", abs / TicksPerHour % 24, abs / TicksPerMinute % 60,
                       abs / TicksPerSecond % 60);
    uint64_t fraction = abs % TicksPerSecond;
    if (fraction)
        out += fmt::format(".{:07}", fraction);
    return out;
}

std::string TimeSpan::ToString(std::string_view format) const
{
    if (format.empty() || format == "c" || format == "t" || format == "T")
        return ToString();
    // A single character names a standard format, so a lone "h" is rejected and has to be written
    // "%h".
    if (format.size() == 1)
        throw FormatError(fmt::format("Input string was not in a correct format: '{}'", format));

    // The sign is dropped here: minus one hour under "hh" prints "01".
    uint64_t abs = AbsTicks(ticks_);
    std::string out;
    size_t i = 0;
    auto bad = [&] { return FormatError(fmt::format("Input string was not in a correct format: '{}'", format)); };
    while (i < format.size())
    {
        char c = format[i];
        size_t n = 1;
        switch (c)
        {
        case 'd':
            n = RunLength(format, i, c);
            if (n > 8)
                throw bad();
            AppendPadded(out, abs / TicksPerDay, n);
            break;
        case 'h':
        case 'm':
        case 's':
        {
            n = RunLength(format, i, c);
            if (n > 2)
                throw bad();
            uint64_t value = c == 'h' ? abs / TicksPerHour % 24 : c == 'm' ? abs / TicksPerMinute % 60
                                                                             : abs / TicksPerSecond % 60;
            AppendPadded(out, value, n);
            break;
        }
        case 'f':
        case 'F':
            n = RunLength(format, i, c);
            if (n > 7)
                throw bad();
            AppendFraction(out, abs % TicksPerSecond, n, c == 'F');
            break;
        case '\'':
        case '"':
        {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos)
                throw bad();
            out += format.substr(i + 1, end - i - 1);
            n = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size())
                throw bad();
            out += format[i + 1];
            n = 2;
            break;
        case '%':
            // "%h" uses one specifier on its own; a following '%' is an error.
            if (i + 1 >= format.size() || format[i + 1] == '%')
                throw bad();
            // Only the percent sign is consumed; the next pass prints the specifier.
            n = 1;
            break;
        default:
            throw bad();
        }
        i += n;
    }
    return out;
}

} // namespace engine
