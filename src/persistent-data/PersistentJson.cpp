/*
 * Turns floating-point numbers and times into JSON text and back for the PersistentJson templates.
 * The readers throw std::invalid_argument when the JSON is of another kind, while text that is not
 * JSON at all already fails in the parser.
 */
#include "persistent-data/PersistentJson.h"

namespace QuillGames::Persistence::detail
{

std::string WriteFloating(double value, bool single)
{
    // JSON has no literal for NaN or the infinities, so they are written as quoted strings, which
    // ReadFloating matches by exact spelling.
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    // The cast back to float keeps the text short: 0.1f formatted as a double would give
    // 0.10000000149011612, as a float it gives 0.1.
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

std::string WriteTime(const engine::DateTime& value)
{
    return "\"" + value.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK") + "\"";
}

engine::DateTime ReadTime(const std::string& text)
{
    auto json = nlohmann::json::parse(text);
    if (!json.is_string())
        throw std::invalid_argument("not a date");
    auto value = engine::DateTime::TryParseRoundTrip(json.get_ref<const std::string&>());
    if (!value)
        throw std::invalid_argument("not an ISO 8601 date");
    return *value;
}

} // namespace QuillGames::Persistence::detail
