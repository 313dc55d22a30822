/*
 * Defines a small crash-reporting interface and two implementations of it: one appends each call
 * to a file through JsonLinesFile, the other keeps the calls in memory to be read back.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk
{

// Declared only, so that users of this header do not need the file class. For that reason the
// reporter's destructor is defined in the source file, where the type is complete and the
// unique_ptr can delete it.
class JsonLinesFile;

// Crash reporting: log lines, non-fatal exceptions, the user id and custom keys. Callable from any thread.
class ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;
    virtual void Log(const std::string& line) = 0;
    virtual void RecordException(const std::string& message) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

// Desktop: JSON lines in the data folder's "crash_log.jsonl".
class LocalCrashReporter final : public ICrashReporter
{
public:
    static constexpr const char* FileName = "crash_log.jsonl";

    explicit LocalCrashReporter(const std::filesystem::path& dataFolder);
    ~LocalCrashReporter() override;
    void Log(const std::string& line) override;
    void RecordException(const std::string& message) override;
    void SetUserId(const std::string& userId) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;

private:
    std::unique_ptr<JsonLinesFile> file_;
};

// Records calls in the order they take the lock, and overwrites nothing: setting the same key
// twice gives two entries.
class FakeCrashReporter final : public ICrashReporter
{
public:
    struct Entry
    {
        std::string kind; // "log", "exception", "user_id", "key"
        // Holds the key for a "key" entry, whose setting goes in value; the other kinds leave
        // value empty.
        std::string text;
        std::string value;
    };

    void Log(const std::string& line) override { Add({"log", line, {}}); }
    void RecordException(const std::string& message) override { Add({"exception", message, {}}); }
    void SetUserId(const std::string& userId) override { Add({"user_id", userId, {}}); }
    void SetCustomKey(const std::string& key, const std::string& value) override { Add({"key", key, value}); }

    // Returns a copy made under the lock, so the caller can walk it while other threads keep
    // adding.
    std::vector<Entry> Entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    void Add(Entry entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace sdk
