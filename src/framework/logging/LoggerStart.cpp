/*
 * Waits until the logger has loaded before registering it, so a failed load registers nothing.
 */
#include "framework/logging/LoggerStart.h"

#include "framework/GameServices.h"
#include "framework/logging/Logger.h"

namespace QuillGames
{

engine::Task<void> StartLogger()
{
    std::shared_ptr<Logger> logger = co_await Logger::Create();
    ServiceLocator::GameServices::RegisterService<ILogger>(logger);
}

} // namespace QuillGames
