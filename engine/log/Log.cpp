/*
 * Sends log entries to stderr and to registered sinks. Log::Write filters and escapes for the
 * console, then hands the unchanged entry to each sink, whatever its level. CapturingLogSink keeps
 * entries in memory and ScopedLogCapture registers one for its own lifetime. FileLogSink applies
 * its own minimum level, escapes the text and moves a full file aside. The sink list has one mutex
 * and each of these sinks has its own, so logging from several threads is possible.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    // The console settings are atomics, so Write can test them without taking the mutex.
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

// Copies valid UTF-8, newlines and tabs unchanged and writes other control bytes and malformed
// bytes as hex, so byte 0x1b becomes the four characters \x1b.
std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char byte)
    {
        static constexpr char Hex[] = "0123456789abcdef";
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 15];
    };
    size_t i = 0;
    while (i < text.size())
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
        {
            if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f)
                escape(byte);
            else
                out += static_cast<char>(byte);
            ++i;
            continue;
        }
        // The length a lead byte announces, and the least code point of that length (no overlong forms).
        const size_t length = byte >= 0xc2 && byte <= 0xdf ? 2 : byte >= 0xe0 && byte <= 0xef ? 3
                              : byte >= 0xf0 && byte <= 0xf4                                 ? 4
                                                                                             : 0;
        // The bounds test comes first and the loop below depends on it: a sequence cut off by the
        // end of the text is never read past.
        bool valid = length > 0 && i + length <= text.size();
        // Strips the length marker from the lead byte; each following byte adds six bits. For c3
        // a9 that is 3, then 3 * 64 + 0x29 = 0xe9.
        uint32_t code = length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        // Rejects what the lead byte alone cannot: e0 80 80 decodes to 0, which is too small for
        // three bytes. Surrogates and values above 0x10ffff fail as well.
        valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10ffff)) &&
                !(code >= 0xd800 && code <= 0xdfff);
        if (!valid)
        {
            // Escapes one byte and resumes at the next, so a good character after a broken lead
            // survives: c3 41 becomes \xc3 followed by A.
            escape(byte);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

// Return string literals here: callers pass data() to %s, which needs the terminating zero.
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
        const std::string shown = PrintableText(entry.message);
        if (entry.channel.empty())
            std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), shown.c_str());
        else
            std::fprintf(stderr, "[%s] [%s] %s\n", ToString(level).data(), PrintableText(entry.channel).c_str(),
                         shown.c_str());
    }
    // The list is copied under the lock and the sinks run outside it, so a sink may itself log or
    // add and remove sinks without deadlock. The shared pointers keep a sink alive if it is
    // removed meanwhile, which also means it can still receive this entry.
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
    // Removes each occurrence, so a sink added twice is gone after one call; an unknown sink
    // changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel minimum) { State().consoleMinimum = static_cast<int>(minimum); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

void CapturingLogSink::Write(const LogEntry& entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

// Returns a copy, so the caller can iterate while other threads keep logging.
std::vector<LogEntry> CapturingLogSink::Entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

size_t CapturingLogSink::Count(std::string_view text, LogLevel atLeast) const
{
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        // Relies on LogLevel values rising with severity. An empty text is found in each message,
        // so it counts by level alone.
        return e.level >= atLeast && e.message.find(text) != std::string::npos;
    }));
}

void CapturingLogSink::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Registered for the whole process, so entries from other threads are captured too.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

FileLogSink::FileLogSink(std::string path, LogLevel minimum, size_t maxBytes)
    : path_(std::move(path)), minimum_(minimum), maxBytes_(maxBytes)
{
    OpenBounded();
}

// Write calls this with mutex_ held, so it must not lock again.
void FileLogSink::OpenBounded()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    // A missing file reports an error and is simply created below. On POSIX the rename replaces an
    // earlier ".1", so one old file is kept.
    if (!error && size >= maxBytes_)
        std::filesystem::rename(path_, path_ + ".1", error);
    // On failure file_ is null and Write drops its entries.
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
    // The variant with a caller's buffer, as plain gmtime shares one between threads.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // An empty channel leaves out its brackets too: "[info] text" against "[info] [net] text".
    std::fprintf(file_, "%s [%s]%s%s%s %s\n", stamp, ToString(entry.level).data(), entry.channel.empty() ? "" : " [",
                 PrintableText(entry.channel).c_str(), entry.channel.empty() ? "" : "]",
                 PrintableText(entry.message).c_str());
    // Hands each line to the system at once, so it is not lost in the buffer if the process
    // crashes.
    std::fflush(file_);
    const long written = std::ftell(file_);
    // Checked after writing, so the entry that reaches the limit stays whole in the old file,
    // which may exceed maxBytes_ by part of that entry.
    if (written >= 0 && static_cast<size_t>(written) >= maxBytes_)
    {
        std::fclose(file_);
        file_ = nullptr;
        OpenBounded();
    }
}

} // namespace engine
