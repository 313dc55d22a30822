/*
 * Turns what is typed or fixed in the panel into calls on a QAToolsMethod and turns the results
 * back into text or numbers. Input rows map parameter type names to kinds when built, then convert
 * each text by its kind before calling. Values travel as std::any and are unpacked by exact type,
 * so the kinds here, the names from QAToolsTypeName and the stored C++ types have to agree.
 * Failures of rows, buttons and credits are logged and swallowed, while a label's failure travels
 * inside its task.
 */
#include "qa-tools/panel/QAToolsInfos.h"

#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>

namespace QuillGames::QATools
{
namespace
{
constexpr const char* Channel = "qa-tools";
using Kind = QuillGames::QATools::ArgTypes;

std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters because isspace is undefined for negative char values, which bytes of
    // non-ASCII text can be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// A number written the player's way: the region's decimal separator, an optional sign, nothing else.
template <class T> std::optional<T> ParseNumber(const std::string& text)
{
    std::string number = Trimmed(text);
    // from_chars accepts a leading minus but not a plus, so "+5" is reduced to "5" first.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    if constexpr (std::is_floating_point_v<T>)
    {
        const char separator = engine::DeviceLocale::Current().decimalSeparator;
        if (separator != '.')
        {
            // With a comma as separator, "1,5" becomes "1.5" and parses, while a typed "1.5" is
            // refused instead of being read as a decimal. from_chars itself understands only the
            // dot, whatever the locale.
            if (number.find('.') != std::string::npos)
                return std::nullopt;
            std::replace(number.begin(), number.end(), separator, '.');
        }
    }
    if (number.empty())
        return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must be consumed and the value must fit: "12abc" stops at the "a", "1,2,3" in
    // a comma region becomes "1.2.3" and stops at the second dot, and "3000000000" is out of range
    // for int32_t. Each gives nothing.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& text)
{
    std::string word = Trimmed(text);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    return std::nullopt;
}

// These names must match the ones QAToolsTypeName produces, where float is "Single" and int32_t is
// "Int32". A new kind needs an entry in both, and a case in TryToConvertArgs.
std::optional<Kind> KindOf(const std::string& typeName)
{
    if (typeName == "String")
        return Kind::String;
    if (typeName == "Single")
        return Kind::Float;
    if (typeName == "Int32")
        return Kind::Int;
    if (typeName == "Boolean")
        return Kind::Bool;
    if (typeName == "Double")
        return Kind::Double;
    return std::nullopt;
}
} // namespace

std::optional<std::any> QAToolsBaseInfo::Call(QAToolsArguments values) const
{
    try
    {
        // An operation without a result gives an empty any inside a filled optional, so callers
        // can tell it from a failure. Wrong argument counts or types throw invalid_argument and
        // end in the handler below.
        return methodInfo.call(std::move(values));
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(fmt::format("QA operation {} failed: {}", methodInfo.name, error.what()), Channel);
        return std::nullopt;
    }
}

QAToolsInputTextInfo::QAToolsInputTextInfo(QAToolsMethod method, std::string name, QAToolsColor color)
    : QAToolsBaseInfo(std::move(method), {}), Name(std::move(name)), Color(color)
{
    for (const auto& type : methodInfo.parameterTypes)
    {
        auto kind = KindOf(type);
        if (!kind)
        {
            engine::Log::Error("Type " + type + " not implemented", Channel);
            break;
        }
        ArgTypes.push_back(*kind);
    }
}

std::optional<QAToolsArguments> QAToolsInputTextInfo::TryToConvertArgs(const std::vector<std::string>& stringArgs) const
{
    // The second test stops a row whose constructor met an unknown type: parameters Int32, X,
    // Boolean leave one kind for three parameters, so no number of texts passes.
    if (stringArgs.size() != ArgTypes.size() || ArgTypes.size() != methodInfo.parameterTypes.size())
    {
        engine::Log::Info("Invalid amount of args to execute the funcion " + methodInfo.name, Channel);
        return std::nullopt;
    }
    QAToolsArguments values;
    for (size_t i = 0; i < stringArgs.size(); ++i)
    {
        const std::string& text = stringArgs[i];
        auto fail = [&text](const char* what)
        {
            engine::Log::Error("Could not convert " + text + what, Channel);
            return std::nullopt;
        };
        // Each case stores the exact parameter type, since CallWith unpacks with any_cast and that
        // never converts: an int32_t stored for a double parameter would throw. The first text
        // that fails ends the conversion, so the operation is not called with partial arguments.
        switch (ArgTypes[i])
        {
        case Kind::Int:
            if (auto value = ParseNumber<int32_t>(text))
                values.emplace_back(*value);
            else
                return fail(" to int");
            break;
        case Kind::Float:
            if (auto value = ParseNumber<float>(text))
                values.emplace_back(*value);
            else
                return fail(" to float");
            break;
        case Kind::Double:
            if (auto value = ParseNumber<double>(text))
                values.emplace_back(*value);
            else
                return fail(" to double");
            break;
        case Kind::Bool:
            if (auto value = ParseBool(text))
                values.emplace_back(*value);
            else
                return fail(" to bool");
            break;
        case Kind::String:
            // Strings are passed as typed, with surrounding spaces kept, unlike numbers and
            // booleans.
            values.emplace_back(text);
            break;
        }
    }
    return values;
}

bool QAToolsInputTextInfo::Invoke(std::vector<std::string> stringArgs) const
{
    auto values = TryToConvertArgs(stringArgs);
    if (!values)
        return false;
    // True also for an operation that returns nothing; false when it throws.
    return Call(std::move(*values)).has_value();
}

engine::Task<std::string> QAToolsLabelInfo::GetValue() const
{
    try
    {
        // This skips Call so that the exception reaches the caller in the task instead of being
        // logged here. The fixed arguments are copied for the call, which leaves them intact for
        // the next refresh. The operation may return a task or a plain string.
        std::any result = methodInfo.call(args);
        if (auto* task = std::any_cast<engine::Task<std::string>>(&result))
            return *task;
        if (auto* text = std::any_cast<std::string>(&result))
            return engine::Task<std::string>::FromResult(*text);
        throw std::invalid_argument("the operation gives no text");
    }
    catch (...)
    {
        return engine::Task<std::string>::FromException(std::current_exception());
    }
}

double QAToolsCreditsButtonInfo::Invoke(const std::string& creditId, double value) const
{
    auto result = Call({std::any(creditId), std::any(value)});
    if (!result)
        return 0;
    // Only a result of type double counts; an operation returning int32_t would read as 0. A 0 can
    // therefore be a real balance or a failed call.
    if (auto* balance = std::any_cast<double>(&*result))
        return *balance;
    return 0;
}

std::string KeyName(engine::KeyCode key)
{
    using engine::KeyCode;
    switch (key)
    {
    case KeyCode::Escape:
        return "Esc";
    case KeyCode::Return:
        return "Return";
    case KeyCode::Space:
        return "Space";
    case KeyCode::Backspace:
        return "Backspace";
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::UpArrow:
        return "Up";
    case KeyCode::DownArrow:
        return "Down";
    case KeyCode::LeftArrow:
        return "Left";
    case KeyCode::RightArrow:
        return "Right";
    case KeyCode::LeftShift:
        return "Shift";
    case KeyCode::LeftControl:
        return "Ctrl";
    case KeyCode::F1:
        return "F1";
    case KeyCode::F12:
        return "F12";
    case KeyCode::W:
        return "W";
    case KeyCode::A:
        return "A";
    case KeyCode::S:
        return "S";
    case KeyCode::D:
        return "D";
    case KeyCode::None:
        break;
    }
    // A key without a case above also ends here, so a shortcut on a new key is listed as "None"
    // until it gets one.
    return "None";
}

} // namespace QuillGames::QATools
