/*
 * Keeps the package's flag and logger in the current service container, so they belong to the run
 * rather than to the process. Each call looks the state up again, and a new container begins with
 * the flag false and no logger.
 */
#include "ads/AdsLog.h"

#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"

#include <string>

namespace QuillGames::MaxMediator
{
namespace
{
constexpr const char* Channel = "Ads";

struct AdsPackageState
{
    bool isInitialized = false;
    std::shared_ptr<ILogger> logger;
};

// Null while there is no container; the setters then do nothing and the flag reads as false.
AdsPackageState* State()
{
    auto* container = ServiceLocator::ServiceContainer::Current();
    return container ? &container->State<AdsPackageState>() : nullptr;
}
} // namespace

bool AdsPackage::IsInitialized()
{
    auto* state = State();
    return state && state->isInitialized;
}

void AdsPackage::SetInitialized(bool initialized)
{
    if (auto* state = State())
        state->isInitialized = initialized;
}

void AdsPackage::SetLogger(std::shared_ptr<ILogger> logger)
{
    if (auto* state = State())
        state->logger = std::move(logger);
}

void AdsPackage::Log(std::string_view message)
{
    auto* state = State();
    // Without a container or a logger the line still reaches the engine's log, so messages from
    // before SetLogger are not lost.
    if (state && state->logger)
        state->logger->Log(PackageLogTags::Ads, message);
    else
        engine::Log::Info(std::string(message), Channel);
}

void AdsPackage::LogWarning(std::string_view message)
{
    auto* state = State();
    if (state && state->logger)
        state->logger->LogWarning(PackageLogTags::Ads, message);
    else
        engine::Log::Warning(std::string(message), Channel);
}

void AdsPackage::LogError(std::string_view message)
{
    auto* state = State();
    if (state && state->logger)
        state->logger->LogError(PackageLogTags::Ads, message);
    else
        engine::Log::Error(std::string(message), Channel);
}

} // namespace QuillGames::MaxMediator
