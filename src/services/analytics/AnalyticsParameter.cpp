/*
 * Stores event parameters in two forms, text and double, and turns them back into text for log
 * lines and length checks. The integer, float and bool constructors funnel into the double one, so
 * the type tag and the variant's content agree from construction. Utf16Length measures text in the
 * unit the limits use.
 */
#include "services/analytics/AnalyticsParameter.h"

#include <fmt/format.h>

namespace QuillGames
{

AnalyticsParameter::AnalyticsParameter(std::string key, std::string value)
    : parameterType(ParameterType::STRING), parameterKey(std::move(key)), parameterValue(std::move(value))
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, const char* value)
    : AnalyticsParameter(std::move(key), std::string(value ? value : "null"))
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, double value)
    : parameterType(ParameterType::DOUBLE), parameterKey(std::move(key)), parameterValue(value)
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, int value)
    : AnalyticsParameter(std::move(key), static_cast<double>(value))
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, int64_t value)
    : AnalyticsParameter(std::move(key), static_cast<double>(value))
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, float value)
    : AnalyticsParameter(std::move(key), static_cast<double>(value))
{
}

AnalyticsParameter::AnalyticsParameter(std::string key, bool value)
    : AnalyticsParameter(std::move(key), value ? 1.0 : 0.0)
{
}

std::string InvariantNumber(double value) { return fmt::format("{}", value); }

std::string AnalyticsParameter::ValueText() const
{
    if (auto* text = std::get_if<std::string>(&parameterValue))
        return *text;
    return InvariantNumber(std::get<double>(parameterValue));
}

std::string AnalyticsParameter::ToString() const { return parameterKey + "=" + ValueText(); }

// Skips continuation bytes and counts lead bytes; one from 0xF0 up starts a four-byte sequence and
// adds 2. The bytes 61 E2 82 AC F0 9F 98 80 give 1 + 1 + 2 = 4. Expects valid UTF-8.
size_t Utf16Length(const std::string& text)
{
    size_t units = 0;
    for (unsigned char c : text)
    {
        if ((c & 0xC0) == 0x80)
            continue; // continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace QuillGames
