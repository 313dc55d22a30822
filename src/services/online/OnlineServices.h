#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkReachability.h"
#include "sdk/analytics/IAuthPlatform.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/crash/ICrashReporter.h"
#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IMessagingPlatform.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"
#include "services/analytics/AppAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/SingularAnalytics.h"
#include "services/connectivity/InternetConnection.h"
#include "services/remote-config/RemoteConfig.h"

#include <filesystem>
#include <memory>

namespace QuillGames
{

// The vendor stand-ins the online services run on. The start builds one set and hands it to the creation
// functions below; tests fill it with fakes.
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
    // The tagged logger of the start; null writes to the engine log directly.
    std::shared_ptr<ILogger> logger;
    // Empty: the public endpoint (or CRETAVALE_CONNECTIVITY_URL).
    std::string connectivityUrl;
};

// The desktop set: files in `dataFolder`, remote configuration from CRETAVALE_REMOTE_CONFIG_SOURCE (none =
// offline), attribution secrets from the environment or the untracked file in the data folder.
OnlinePlatforms CreateDesktopPlatforms(const std::filesystem::path& dataFolder);

// The remote configuration, initialized: completes once the fetch has ended or timed out (10 s). The caller
// then registers it under IRemoteConfig.
engine::Task<std::shared_ptr<RemoteConfig>> CreateRemoteConfig(OnlinePlatforms platforms);

// The analytics pipeline: cloud backend, then attribution backend, then Init. The cloud backend is also handed
// to FirebaseManager. Register `Service()` under IAnalytics.
struct AnalyticsPipeline
{
    std::shared_ptr<AppAnalytics> app;
    std::shared_ptr<FirebaseAnalytics> cloud;
    std::shared_ptr<SingularAnalytics> attribution;
};
AnalyticsPipeline CreateAnalytics(const OnlinePlatforms& platforms);

// The connectivity monitor, probing from now on. Register it under IInternetConnection.
std::shared_ptr<InternetConnection> CreateInternetConnection(const OnlinePlatforms& platforms);

} // namespace QuillGames
