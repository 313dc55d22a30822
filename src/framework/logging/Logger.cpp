/*
 * Writes tagged messages to the engine log, filtered by per-tag switches from a configuration
 * asset. Create loads the asset, and the constructor turns its entries into the activeTags map.
 * Each logging call then asks IsActive about its tag and level before any text is built.
 * Exceptions are first expanded into a text block that covers the whole nested chain.
 */
#include "framework/logging/Logger.h"

#include "engine/assets/Addressables.h"
#include "engine/log/Log.h"

#include <cxxabi.h>
#include <stdexcept>
#include <typeinfo>

namespace QuillGames
{
namespace
{
std::string Prefixed(std::string_view tag, std::string_view message)
{
    std::string text;
    // The extra 2 is for the brackets.
    text.reserve(tag.size() + message.size() + 2);
    text += '[';
    text += tag;
    text += ']';
    text += message;
    return text;
}

std::string TypeName(const std::exception& exception)
{
    // typeid on a reference to a polymorphic class yields the dynamic type, so a derived exception
    // is reported under its own name.
    const char* mangled = typeid(exception).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is released with free, and only after
    // the name has been copied. Freeing null after a failed call does nothing.
    std::free(demangled);
    return name;
}

// C++ exceptions carry no stack trace; the type stands on its line instead.
void AppendBlock(std::string& text, const std::exception& exception)
{
    text += exception.what();
    text += "\n   at ";
    text += TypeName(exception);
    text += "\n\n";
    try
    {
        // Does nothing when no exception is nested, which ends the recursion. Otherwise the inner
        // one is caught below and appended after the outer, so the text runs from the outermost
        // exception to the root cause.
        std::rethrow_if_nested(exception);
    }
    catch (const std::exception& inner)
    {
        AppendBlock(text, inner);
    }
    catch (...)
    {
        // A nested object not derived from std::exception has no what() to print, and the chain
        // ends here.
        text += "unknown error\n\n\n";
    }
}
} // namespace

engine::Task<std::shared_ptr<Logger>> Logger::Create()
{
    auto handle = engine::Addressables::LoadAssetAsync<LoggerConfig>("LoggerConfigProd");
    auto config = co_await handle.Task();
    if (!config)
        throw std::runtime_error("Could not load the logger configuration \"LoggerConfigProd\": " + handle.Error());
    auto logger = std::make_shared<Logger>(*config);
    // The constructor has already built its own entries from the configuration, so the asset can
    // be given back here.
    engine::Addressables::Release(handle);
    co_return logger;
}

Logger::Logger(const LoggerConfig& config)
{
    auto add = [this](std::shared_ptr<ILoggerActiveTag> entry) {
        // The key is read before the entry is moved into the map.
        std::string key = entry->TagName();
        if (!activeTags.emplace(key, std::move(entry)).second)
            engine::Log::Error("Logger configuration lists the tag \"" + key + "\" twice; the first entry is kept");
    };
    // Package tags go in first, so a game tag of the same name is the one rejected as a duplicate.
    for (const auto& tag : config.PackagesActiveTags)
        add(std::make_shared<PackagesActiveTag>(tag));
    for (const auto& tag : config.GameActiveTags)
        add(std::make_shared<GameActiveTag>(tag));
}

bool Logger::IsActive(std::string_view tag, Level level) const
{
    auto it = activeTags.find(tag);
    // A tag the configuration does not list is logged at each level; silencing one takes an entry
    // with its switch off.
    if (it == activeTags.end())
        return true;
    const auto& entry = *it->second;
    switch (level)
    {
    case Level::Log:
        return entry.IsLogActive;
    case Level::Warning:
        return entry.IsWarningLogActive;
    case Level::Error:
        return entry.IsErrorLogActive;
    case Level::Exception:
        return entry.IsExceptionLogActive;
    }
    return true;
}

// The PackageLogTags overloads only convert the tag to text and forward, so filtering happens in
// the text overloads alone.
void Logger::Log(PackageLogTags tag, std::string_view message) { Log(ToString(tag), message); }
void Logger::LogWarning(PackageLogTags tag, std::string_view message) { LogWarning(ToString(tag), message); }
void Logger::LogError(PackageLogTags tag, std::string_view message) { LogError(ToString(tag), message); }
void Logger::LogException(PackageLogTags tag, const std::exception& exception)
{
    LogException(ToString(tag), exception);
}

void Logger::Log(std::string_view tag, std::string_view message)
{
    if (IsActive(tag, Level::Log))
        engine::Log::Info(Prefixed(tag, message));
}

void Logger::LogWarning(std::string_view tag, std::string_view message)
{
    if (IsActive(tag, Level::Warning))
        engine::Log::Warning(Prefixed(tag, message));
}

void Logger::LogError(std::string_view tag, std::string_view message)
{
    if (IsActive(tag, Level::Error))
        engine::Log::Error(Prefixed(tag, message));
}

void Logger::LogException(std::string_view tag, const std::exception& exception)
{
    // ExceptionText runs only for an active tag, so a silenced one costs no demangling or walk
    // through nested exceptions.
    if (IsActive(tag, Level::Exception))
        engine::Log::Exception(Prefixed(tag, ExceptionText(exception)));
}

std::string Logger::ExceptionText(const std::exception& exception)
{
    std::string text = "--- !! Start of Exception Stack !! ---\n";
    AppendBlock(text, exception);
    text += "--- !! End of Exception Stack !! ---";
    return text;
}

} // namespace QuillGames
