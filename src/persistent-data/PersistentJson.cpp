#include "persistent-data/PersistentJson.h"

#include "database/SQLValue.h"

#include <charconv>

namespace QuillGames::Persistence::detail
{

std::string WriteFloating(double value, bool single)
{
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string text = single ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
    // Whole numbers keep a decimal point, so the text reads back as a number with a fraction.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

double ReadFloating(const std::string& text)
{
    auto json = nlohmann::json::parse(text);
    if (json.is_number())
        return json.get<double>();
    if (json.is_string())
    {
        auto s = json.get<std::string>();
        if (s == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (s == "-Infinity")
            return -std::numeric_limits<double>::infinity();
    }
    throw std::invalid_argument("not a number");
}

std::string WriteTime(int64_t seconds, int64_t hundredNanoseconds)
{
    std::string text = Database::FormatDateTime(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    text[10] = 'T';
    if (hundredNanoseconds > 0)
    {
        std::string fraction = fmt::format("{:07}", hundredNanoseconds);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return "\"" + text + "Z\"";
}

int64_t ReadTime(const std::string& text)
{
    auto json = nlohmann::json::parse(text);
    if (!json.is_string())
        throw std::invalid_argument("not a date");
    std::string s = json.get<std::string>();
    std::chrono::sys_seconds whole;
    if (!Database::ParseDateTime(s, whole) || s[10] != 'T')
        throw std::invalid_argument("not an ISO 8601 date");
    size_t at = 19;
    int64_t fraction = 0;
    if (at < s.size() && s[at] == '.')
    {
        size_t digits = 0;
        ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9')
        {
            if (digits < 7)
            {
                fraction = fraction * 10 + (s[at] - '0');
                ++digits;
            }
            ++at;
        }
        if (digits == 0)
            throw std::invalid_argument("not an ISO 8601 date");
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    int64_t offsetSeconds = 0;
    if (at < s.size() && s[at] == 'Z')
        ++at;
    else if (at < s.size() && (s[at] == '+' || s[at] == '-'))
    {
        int hours = 0, minutes = 0;
        if (s.size() != at + 6 || s[at + 3] != ':')
            throw std::invalid_argument("not an ISO 8601 offset");
        std::from_chars(s.data() + at + 1, s.data() + at + 3, hours);
        std::from_chars(s.data() + at + 4, s.data() + at + 6, minutes);
        offsetSeconds = (hours * 3600 + minutes * 60) * (s[at] == '+' ? 1 : -1);
        at += 6;
    }
    if (at != s.size())
        throw std::invalid_argument("not an ISO 8601 date");
    return (whole.time_since_epoch().count() - offsetSeconds) * 10000000 + fraction;
}

} // namespace QuillGames::Persistence::detail
