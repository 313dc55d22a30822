#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    std::atomic<int> consoleMinimum{static_cast<int>(LogLevel::Info)};
    std::atomic<bool> consoleEnabled{true};
};

// Never destroyed: a worker may still log while the process exits.
LogState& State()
{
    static auto* state = new LogState;
    return *state;
}
} // namespace

std::string_view ToString(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}

void Log::Info(std::string_view message, std::string_view channel) { Write(LogLevel::Info, message, channel); }
void Log::Warning(std::string_view message, std::string_view channel) { Write(LogLevel::Warning, message, channel); }
void Log::Error(std::string_view message, std::string_view channel) { Write(LogLevel::Error, message, channel); }
void Log::Exception(std::string_view message, std::string_view channel)
{
    Write(LogLevel::Exception, message, channel);
}
void Log::Exception(const std::exception& error, std::string_view channel)
{
    Write(LogLevel::Exception, error.what(), channel);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view channel)
{
    LogEntry entry{level, std::string(channel), std::string(message)};
    auto& state = State();
    if (state.consoleEnabled.load(std::memory_order_relaxed) &&
        static_cast<int>(level) >= state.consoleMinimum.load(std::memory_order_relaxed))
    {
        if (entry.channel.empty())
            std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), entry.message.c_str());
        else
            std::fprintf(stderr, "[%s] [%s] %s\n", ToString(level).data(), entry.channel.c_str(),
                         entry.message.c_str());
    }
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
    }
    for (auto& sink : sinks)
        sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink)
{
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink)
{
    auto& sinks = State().sinks;
    std::lock_guard lock(State().mutex);
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel minimum) { State().consoleMinimum = static_cast<int>(minimum); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

void CapturingLogSink::Write(const LogEntry& entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> CapturingLogSink::Entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

size_t CapturingLogSink::Count(std::string_view text, LogLevel atLeast) const
{
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level >= atLeast && e.message.find(text) != std::string::npos;
    }));
}

void CapturingLogSink::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

FileLogSink::FileLogSink(std::string path, LogLevel minimum) : path_(std::move(path)), minimum_(minimum)
{
    file_ = std::fopen(path_.c_str(), "a");
}

FileLogSink::~FileLogSink()
{
    if (file_)
        std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry)
{
    if (entry.level < minimum_)
        return;
    std::lock_guard lock(mutex_);
    if (!file_)
        return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(file_, "%s [%s]%s%s%s %s\n", stamp, ToString(entry.level).data(), entry.channel.empty() ? "" : " [",
                 entry.channel.c_str(), entry.channel.empty() ? "" : "]", entry.message.c_str());
    std::fflush(file_);
}

} // namespace engine
