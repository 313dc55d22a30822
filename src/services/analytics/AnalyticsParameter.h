#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace QuillGames
{

enum class ParameterType
{
    STRING = 0,
    DOUBLE = 1,
};

// One named event parameter; booleans travel as the numbers 1 and 0.
struct AnalyticsParameter
{
    AnalyticsParameter(std::string parameterKey, std::string parameterValue);
    // A null text is stored as "null".
    AnalyticsParameter(std::string parameterKey, const char* parameterValue);
    AnalyticsParameter(std::string parameterKey, double parameterValue);
    AnalyticsParameter(std::string parameterKey, int parameterValue);
    AnalyticsParameter(std::string parameterKey, int64_t parameterValue);
    AnalyticsParameter(std::string parameterKey, float parameterValue);
    AnalyticsParameter(std::string parameterKey, bool parameterValue);

    // "key=value", numbers in the invariant form.
    std::string ToString() const;
    // The value's text, as the limits count it.
    std::string ValueText() const;

    ParameterType parameterType;
    std::string parameterKey;
    std::variant<std::string, double> parameterValue;
};

// Collection limits; lengths count 16-bit text units.
struct CollectionLimits
{
    static constexpr size_t EventNameLength = 40;
    static constexpr size_t ParametersPerEventLimit = 25;
    static constexpr size_t ParameterNameLength = 40;
    static constexpr size_t ParameterValueLength = 100;
};

// Length of UTF-8 text in UTF-16 units (a character beyond the basic plane counts 2).
size_t Utf16Length(const std::string& text);
// A number as the invariant culture writes it: "1", "1.5", "-0.25".
std::string InvariantNumber(double value);

} // namespace QuillGames
