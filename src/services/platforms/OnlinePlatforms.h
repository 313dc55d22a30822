#pragma once

#include "engine/net/HttpClient.h"
#include "engine/net/NetworkReachability.h"
#include "sdk/ads/IAdNetwork.h"
#include "sdk/analytics/IAuthPlatform.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/crash/ICrashReporter.h"
#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IMessagingPlatform.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"

#include <filesystem>
#include <memory>

namespace QuillGames
{

class ILogger;

// The vendor stand-ins the online services run on. The start builds one set per run; each online service's
// creation function (beside the service) takes it; tests fill it with fakes.
struct OnlinePlatforms
{
    std::shared_ptr<engine::IHttpClient> http;
    std::shared_ptr<engine::INetworkReachability> reachability;
    std::shared_ptr<sdk::ICloudPlatform> cloud;
    std::shared_ptr<sdk::IMessagingPlatform> messaging;
    std::shared_ptr<sdk::IRemoteConfigPlatform> remoteConfig;
    std::shared_ptr<sdk::ICloudAnalyticsPlatform> cloudAnalytics;
    std::shared_ptr<sdk::IAuthPlatform> auth;
    std::shared_ptr<sdk::ICrashReporter> crash;
    std::shared_ptr<sdk::IAttributionSdk> attribution;
    sdk::AttributionSecrets attributionSecrets;
    // The ad-mediation network (desktop: the house ads).
    std::shared_ptr<sdk::IAdNetwork> ads;
    // The tagged logger of the start; null writes to the engine log directly.
    std::shared_ptr<ILogger> logger;
    // Empty: the public endpoint (or CRETAVALE_CONNECTIVITY_URL).
    std::string connectivityUrl;
    // The storage service that serves the downloadable content (scheme, host and port; CRETAVALE_CONTENT_ENDPOINT);
    // empty: none, the game plays offline with the content it ships.
    std::string contentEndpoint;
    // The "gs://" address of the content catalog (CRETAVALE_CONTENT_CATALOG, else the game's own); its hash lies
    // beside it with the extension ".hash".
    std::string contentCatalog;
};

// The desktop set: files in `dataFolder`, remote configuration from CRETAVALE_REMOTE_CONFIG_SOURCE (none =
// offline), attribution secrets from the environment or the untracked file in the data folder.
OnlinePlatforms CreateDesktopPlatforms(const std::filesystem::path& dataFolder);

// The run's set, owned by the current services container: the one SetRunPlatforms gave, else the desktop set
// in the data folder, made on first use. The logger is the registered ILogger when the set names none.
OnlinePlatforms RunPlatforms();
void SetRunPlatforms(OnlinePlatforms platforms);

} // namespace QuillGames
