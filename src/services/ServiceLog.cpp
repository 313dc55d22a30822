/*
 * Sends each message to the injected logger when there is one, preferring the tag object over the
 * tag name, and otherwise to the engine log under the tag name. The three levels choose their
 * route alike, so a change to one belongs in all.
 */
#include "services/ServiceLog.h"

#include "engine/log/Log.h"

namespace QuillGames
{

void ServiceLog::Info(std::string_view message) const
{
    if (!logger_)
        engine::Log::Info(message, tagName_);
    else if (tag_)
        logger_->Log(*tag_, message);
    else
        logger_->Log(tagName_, message);
}

void ServiceLog::Warning(std::string_view message) const
{
    if (!logger_)
        engine::Log::Warning(message, tagName_);
    else if (tag_)
        logger_->LogWarning(*tag_, message);
    else
        logger_->LogWarning(tagName_, message);
}

void ServiceLog::Error(std::string_view message) const
{
    if (!logger_)
        engine::Log::Error(message, tagName_);
    else if (tag_)
        logger_->LogError(*tag_, message);
    else
        logger_->LogError(tagName_, message);
}

} // namespace QuillGames
