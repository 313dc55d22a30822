#pragma once

#include "engine/log/Log.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QuillGames::QATools
{

// One line the console received: its level, its text, and where it came from (the channel, for lack of a
// stack trace).
struct LogConsoleEntry
{
    engine::LogLevel level = engine::LogLevel::Info;
    std::string message;
    std::string stackTrace;
};

// The in-game log console of development builds: every line of the engine's log since it was attached, in
// arrival order (the newest `MaxEntries` are kept), and the entry picked in its list. Lines arrive from any
// thread.
class LogConsole : public engine::ILogSink, public std::enable_shared_from_this<LogConsole>
{
public:
    static constexpr size_t MaxEntries = 20000;

    // The console of the process, attached to the log on first use.
    static LogConsole& Instance();

    void Write(const engine::LogEntry& entry) override;

    std::vector<LogConsoleEntry> Entries() const;
    void Clear();
    // Picks an entry by its position in arrival order; nothing picks none.
    void Select(std::optional<size_t> index);
    std::optional<size_t> Selected() const;

    // The picked entry as message, a line break and its trace; "" when none is picked.
    std::string GetSelectedLogEntry() const;
    // Each entry the predicate keeps: message, line break, trace, line break, empty line.
    std::string GetFilteredLogs(const std::function<bool(const LogConsoleEntry&)>& predicate) const;
    std::string GetAllLogs() const;

private:
    mutable std::mutex mutex_;
    std::deque<LogConsoleEntry> entries_;
    std::optional<size_t> selected_;
};

} // namespace QuillGames::QATools
