#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
    Exception
};

std::string_view ToString(LogLevel level);

struct LogEntry
{
    LogLevel level;
    std::string channel;
    std::string message;
};

class ILogSink
{
public:
    virtual ~ILogSink() = default;
    // Called from any thread; implementations guard their own state.
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine's console log. Thread-safe; every sink sees every line.
class Log
{
public:
    static void Info(std::string_view message, std::string_view channel = {});
    static void Warning(std::string_view message, std::string_view channel = {});
    static void Error(std::string_view message, std::string_view channel = {});
    static void Exception(std::string_view message, std::string_view channel = {});
    static void Exception(const std::exception& error, std::string_view channel = {});
    static void Write(LogLevel level, std::string_view message, std::string_view channel = {});

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    // The console sink writes to stderr; tests and --quiet turn it down.
    static void SetConsoleLevel(LogLevel minimum);
    static void SetConsoleEnabled(bool enabled);
};

// Keeps every line in memory; for tests and the QA console.
class CapturingLogSink final : public ILogSink
{
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    // Lines at `level` or above whose message contains `text`.
    size_t Count(std::string_view text, LogLevel atLeast = LogLevel::Info) const;
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Info) const { return Count(text, atLeast) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// Adds a capturing sink for its lifetime.
class ScopedLogCapture
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CapturingLogSink& Sink() { return *sink_; }
    std::vector<LogEntry> Entries() const { return sink_->Entries(); }
    size_t Count(std::string_view text, LogLevel atLeast = LogLevel::Info) const { return sink_->Count(text, atLeast); }
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Info) const
    {
        return sink_->Contains(text, atLeast);
    }

private:
    std::shared_ptr<CapturingLogSink> sink_;
};

// The text as a terminal or a text tool can show it: valid UTF-8, tabs and line breaks stay; any other byte that
// is no character (from a damaged file quoted in a message) and other control bytes become \xNN.
std::string PrintableText(std::string_view text);

// Appends warnings and worse to a file, flushed per line, so a crash leaves the trail behind. The file stays
// bounded: once it holds `maxBytes`, it becomes "<path>.1" (replacing the older one) and a new file begins.
class FileLogSink final : public ILogSink
{
public:
    static constexpr size_t DefaultMaxBytes = 256 * 1024;

    FileLogSink(std::string path, LogLevel minimum = LogLevel::Warning, size_t maxBytes = DefaultMaxBytes);
    ~FileLogSink() override;
    void Write(const LogEntry& entry) override;
    const std::string& Path() const { return path_; }

private:
    void OpenBounded();

    std::mutex mutex_;
    std::string path_;
    LogLevel minimum_;
    size_t maxBytes_;
    std::FILE* file_ = nullptr;
};

} // namespace engine
