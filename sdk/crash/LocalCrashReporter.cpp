/*
 * Turns each crash-reporter call into one JSON object, told apart by its "kind" member, and
 * appends it to the log file.
 */
#include "sdk/common/JsonLinesFile.h"
#include "sdk/crash/ICrashReporter.h"

#include <nlohmann/json.hpp>

namespace sdk
{

LocalCrashReporter::LocalCrashReporter(const std::filesystem::path& dataFolder)
    : file_(std::make_unique<JsonLinesFile>(dataFolder / FileName))
{
}

// Defaulted here because destroying the unique_ptr needs the complete JsonLinesFile type.
LocalCrashReporter::~LocalCrashReporter() = default;

void LocalCrashReporter::Log(const std::string& line)
{
    file_->Append({{"kind", "log"}, {"text", line}});
}

void LocalCrashReporter::RecordException(const std::string& message)
{
    file_->Append({{"kind", "exception"}, {"text", message}});
}

void LocalCrashReporter::SetUserId(const std::string& userId)
{
    // The id is stored under "user_id", not under "text" as for log lines and exceptions.
    file_->Append({{"kind", "user_id"}, {"user_id", userId}});
}

void LocalCrashReporter::SetCustomKey(const std::string& key, const std::string& value)
{
    file_->Append({{"kind", "key"}, {"key", key}, {"value", value}});
}

} // namespace sdk
