/*
 * Keeps the newest log lines in a bounded queue and gives them out as copies or as joined text.
 * Lines may arrive while the panel reads, so whatever touches the queue or the picked index holds
 * the same mutex. The pick is a position, not a reference, so it has to follow each removal at the
 * front.
 */
#include "qa-tools/panel/LogConsole.h"

namespace QuillGames::QATools
{

LogConsole& LogConsole::Instance()
{
    // The initializer of a local static runs once even under concurrent first calls, so the sink
    // is added a single time.
    static std::shared_ptr<LogConsole> console = []
    {
        auto made = std::make_shared<LogConsole>();
        engine::Log::AddSink(made);
        return made;
    }();
    return *console;
}

void LogConsole::Write(const engine::LogEntry& entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back({entry.level, entry.message, entry.channel.empty() ? std::string() : "[" + entry.channel + "]"});
    if (entries_.size() > MaxEntries)
    {
        entries_.pop_front();
        // Dropping the front moves the rest down by one: a pick at 5 becomes 4, and a pick at 0 is
        // cleared because its entry is gone.
        if (selected_)
            selected_ = *selected_ == 0 ? std::nullopt : std::optional<size_t>(*selected_ - 1);
    }
}

std::vector<LogConsoleEntry> LogConsole::Entries() const
{
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

void LogConsole::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    selected_.reset();
}

void LogConsole::Select(std::optional<size_t> index)
{
    std::lock_guard lock(mutex_);
    selected_ = index && *index < entries_.size() ? index : std::nullopt;
}

std::optional<size_t> LogConsole::Selected() const
{
    std::lock_guard lock(mutex_);
    return selected_;
}

std::string LogConsole::GetSelectedLogEntry() const
{
    std::lock_guard lock(mutex_);
    if (!selected_)
        return "";
    const auto& entry = entries_[*selected_];
    return entry.message + "\n" + entry.stackTrace;
}

std::string LogConsole::GetFilteredLogs(const std::function<bool(const LogConsoleEntry&)>& predicate) const
{
    // The predicate runs under this lock and the mutex is not recursive, so it must not call back
    // into the console.
    std::lock_guard lock(mutex_);
    size_t room = 100;
    for (const auto& entry : entries_)
        room += entry.message.size() + entry.stackTrace.size() + 3;
    std::string text;
    text.reserve(room);
    for (const auto& entry : entries_)
    {
        if (!predicate(entry))
            continue;
        text += entry.message;
        text += '\n';
        text += entry.stackTrace;
        text += "\n\n";
    }
    return text;
}

std::string LogConsole::GetAllLogs() const
{
    return GetFilteredLogs([](const LogConsoleEntry&) { return true; });
}

} // namespace QuillGames::QATools
