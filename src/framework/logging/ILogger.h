/*
 * Declares a logging interface with four kinds of entry, each accepting either a PackageLogTags
 * value or a text tag.
 */
#pragma once

#include "framework/logging/PackageLogTags.h"

#include <exception>
#include <string_view>

namespace QuillGames
{

// The tagged logger every package and service writes through.
class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void Log(PackageLogTags tag, std::string_view message) = 0;
    // The views are borrowed for the call, so an implementation that keeps the text must copy it.
    virtual void Log(std::string_view tag, std::string_view message) = 0;
    virtual void LogWarning(PackageLogTags tag, std::string_view message) = 0;
    virtual void LogWarning(std::string_view tag, std::string_view message) = 0;
    virtual void LogError(PackageLogTags tag, std::string_view message) = 0;
    virtual void LogError(std::string_view tag, std::string_view message) = 0;
    // Passing by reference preserves the exception's dynamic type and anything nested in it.
    virtual void LogException(PackageLogTags tag, const std::exception& exception) = 0;
    virtual void LogException(std::string_view tag, const std::exception& exception) = 0;
};

} // namespace QuillGames
