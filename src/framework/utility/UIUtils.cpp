/*
 * Turns a time span or a time of day into a short clock text; both overloads pass their components
 * to one joining function, so they format alike.
 */
#include "framework/utility/UIUtils.h"

#include <fmt/format.h>

namespace Cretavale::Utility::UI
{
namespace
{
// "{0:D2}": at least two digits, the sign in front.
std::string D2(int value) { return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value); }

// Hours are not padded, minutes and seconds are. For 0, 7 and 4 the result is "07:04", or "07m04s"
// with initials.
std::string Join(int hours, int minutes, int seconds, bool initials)
{
    std::string out;
    if (hours > 0)
        out += fmt::format("{}{}", hours, initials ? "h" : ":");
    out += D2(minutes);
    out += initials ? "m" : ":";
    out += D2(seconds);
    if (initials)
        out += "s";
    return out;
}
} // namespace

std::string UIUtils::DynamicHMS(engine::TimeSpan timeSpan, bool initials)
{
    return Join(timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds(), initials);
}

std::string UIUtils::DynamicHMS(engine::DateTime dateTime, bool initials)
{
    return Join(dateTime.Hour(), dateTime.Minute(), dateTime.Second(), initials);
}

} // namespace Cretavale::Utility::UI
