#pragma once

#include "framework/logging/ILogger.h"
#include "framework/logging/PackageLogTags.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QuillGames
{

// A service's tagged log: through the logger the start hands over (its per-tag switches apply), or, without one,
// straight to the engine log with the tag as the channel.
class ServiceLog
{
public:
    explicit ServiceLog(std::string tagName, std::optional<PackageLogTags> tag = std::nullopt,
                        std::shared_ptr<ILogger> logger = nullptr)
        : tagName_(std::move(tagName)), tag_(tag), logger_(std::move(logger))
    {
    }

    void SetLogger(std::shared_ptr<ILogger> logger) { logger_ = std::move(logger); }
    const std::shared_ptr<ILogger>& Logger() const { return logger_; }

    void Info(std::string_view message) const;
    void Warning(std::string_view message) const;
    void Error(std::string_view message) const;

private:
    std::string tagName_;
    std::optional<PackageLogTags> tag_;
    std::shared_ptr<ILogger> logger_;
};

} // namespace QuillGames
