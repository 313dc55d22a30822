#pragma once

#include "engine/async/Task.h"
#include "framework/logging/ILogger.h"
#include "framework/logging/LoggerConfig.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames
{

// Writes "[tag]message" to the engine log unless the configuration turned that tag's level off. Tags without
// an entry are always written. The map is built once and only read afterwards, so any thread may log.
class Logger final : public ILogger
{
public:
    // Loads the addressable "LoggerConfigProd"; fails when it is missing or does not load.
    static engine::Task<std::shared_ptr<Logger>> Create();

    // A tag listed twice keeps its first entry, with an error log.
    explicit Logger(const LoggerConfig& config);

    void Log(PackageLogTags tag, std::string_view message) override;
    void Log(std::string_view tag, std::string_view message) override;
    void LogWarning(PackageLogTags tag, std::string_view message) override;
    void LogWarning(std::string_view tag, std::string_view message) override;
    void LogError(PackageLogTags tag, std::string_view message) override;
    void LogError(std::string_view tag, std::string_view message) override;
    void LogException(PackageLogTags tag, const std::exception& exception) override;
    void LogException(std::string_view tag, const std::exception& exception) override;

    // The exception block: start line, message and stack lines of the exception and each nested one, end line.
    static std::string ExceptionText(const std::exception& exception);

private:
    enum class Level
    {
        Log,
        Warning,
        Error,
        Exception
    };
    bool IsActive(std::string_view tag, Level level) const;

    std::map<std::string, std::shared_ptr<ILoggerActiveTag>, std::less<>> activeTags;
};

} // namespace QuillGames
