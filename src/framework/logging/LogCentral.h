#pragma once

#include <string_view>

namespace Tolmar
{

// The localization library's own log entry points; silent in this game.
class LogCentral
{
public:
    template <class... Args> static void Log(std::string_view, const Args&...) {}
    template <class... Args> static void LogWarning(std::string_view, const Args&...) {}
    template <class... Args> static void LogError(std::string_view, const Args&...) {}
};

// The library's switch; nothing reads it.
struct LogsToggle
{
    static inline bool LogsEnabled = false;
};

} // namespace Tolmar
