/*
 * Keeps one set of platforms in the state of the current services container and hands out copies
 * of it. A set given through SetRunPlatforms is used as it is; otherwise the first RunPlatforms
 * call builds the desktop set. The copies share the underlying platform objects, so the HTTP
 * client shut down with the run is the one the services use.
 */
#include "services/platforms/OnlinePlatforms.h"

#include "engine/core/Application.h"
#include "framework/GameServices.h"
#include "framework/logging/ILogger.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"

#include <cstdlib>
#include <optional>

namespace QuillGames
{
namespace
{
struct RunPlatformsState
{
    // Empty means no set has been given or built yet, which differs from a given set whose
    // pointers are null.
    std::optional<OnlinePlatforms> platforms;
    // The run's network thread ends with the run, even while a pending request still holds the client.
    void Shutdown()
    {
        // A given set may come without an HTTP client, so both levels are checked.
        if (platforms && platforms->http)
            platforms->http->Shutdown();
    }
};

RunPlatformsState& State()
{
    return ServiceLocator::ServiceContainer::Require("the online services").State<RunPlatformsState>();
}
} // namespace

OnlinePlatforms CreateDesktopPlatforms(const std::filesystem::path& dataFolder)
{
    OnlinePlatforms platforms;
    // Created first because the remote configuration platform below shares this client.
    platforms.http = std::make_shared<engine::HttpClient>();
    platforms.reachability = std::make_shared<engine::SystemNetworkReachability>();
    platforms.cloud = std::make_shared<sdk::LocalCloudPlatform>();
    platforms.messaging = std::make_shared<sdk::LocalMessagingPlatform>();
    platforms.remoteConfig = std::make_shared<sdk::LocalRemoteConfigPlatform>(
        sdk::LocalRemoteConfigSettings::FromEnvironment(dataFolder), platforms.http);
    platforms.cloudAnalytics = std::make_shared<sdk::LocalCloudAnalyticsPlatform>(dataFolder);
    platforms.auth = std::make_shared<sdk::LocalAuthPlatform>(dataFolder);
    platforms.crash = std::make_shared<sdk::LocalCrashReporter>(dataFolder);
    platforms.attribution = std::make_shared<sdk::LocalAttributionSdk>(dataFolder);
    platforms.attributionSecrets = sdk::AttributionSecrets::Load(dataFolder);
    platforms.ads = std::make_shared<sdk::HouseAdNetwork>();
    // getenv returns null for an unset variable, and the field then keeps its default.
    if (const char* endpoint = std::getenv("CRETAVALE_CONTENT_ENDPOINT"))
        platforms.contentEndpoint = endpoint;
    if (const char* catalog = std::getenv("CRETAVALE_CONTENT_CATALOG"))
        platforms.contentCatalog = catalog;
    return platforms;
}

OnlinePlatforms RunPlatforms()
{
    auto& state = State();
    if (!state.platforms)
        state.platforms = CreateDesktopPlatforms(engine::Application::persistentDataPath());
    OnlinePlatforms platforms = *state.platforms;
    // The logger is filled in on the copy only. The stored set keeps its null, so each call looks
    // the logger up again and one registered after the first call is still found.
    if (!platforms.logger)
        platforms.logger = ServiceLocator::GameServices::GetService<ILogger>();
    return platforms;
}

void SetRunPlatforms(OnlinePlatforms platforms)
{
    // Replaces the stored set, but callers that already took a copy keep the earlier platforms;
    // set it before the first RunPlatforms call.
    State().platforms = std::move(platforms);
}

} // namespace QuillGames
