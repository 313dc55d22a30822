/*
 * Wires a set of platforms into the remote configuration, analytics and connectivity services.
 * Remote configuration and analytics both pass the cloud and messaging platforms to
 * FirebaseInitializer before building anything, so neither relies on the other having run first.
 * The services share the platform objects through shared pointers.
 */
#include "services/online/OnlineServices.h"

#include "sdk/remote-config/LocalRemoteConfigPlatform.h"
#include "services/analytics/FirebaseManager.h"
#include "services/remote-config/FirebaseInitializer.h"

namespace QuillGames
{

OnlinePlatforms CreateDesktopPlatforms(const std::filesystem::path& dataFolder)
{
    OnlinePlatforms platforms;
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
    return platforms;
}

// The set is taken by value so that the coroutine keeps its own copy across suspensions; a
// reference could outlive the caller's object.
engine::Task<std::shared_ptr<RemoteConfig>> CreateRemoteConfig(OnlinePlatforms platforms)
{
    FirebaseInitializer::Configure(platforms.cloud, platforms.messaging);
    // Stays null when the set has no remote configuration platform; the config is still created
    // and initialised without a backend.
    std::shared_ptr<RemoteConfigFirebase> backend;
    if (platforms.remoteConfig)
    {
        RemoteConfigFirebase::Options options;
        options.logger = platforms.logger;
        backend = std::make_shared<RemoteConfigFirebase>(platforms.remoteConfig, options);
    }
    auto config = std::make_shared<RemoteConfig>(backend, platforms.cloudAnalytics, platforms.logger);
    // Both awaits come before the return, so the caller receives the config only after
    // initialisation has ended. The result of the second is deliberately dropped.
    co_await config->Initialize();
    (void)co_await config->Initialized();
    co_return config;
}

// The order matters: the cloud system is built first because the attribution system takes it as an
// argument, and Init runs once both have been added to the app analytics.
AnalyticsPipeline CreateAnalytics(const OnlinePlatforms& platforms)
{
    FirebaseInitializer::Configure(platforms.cloud, platforms.messaging);
    AnalyticsPipeline pipeline;
    pipeline.app = std::make_shared<AppAnalytics>(platforms.reachability, platforms.logger);
    FirebaseAnalytics::Options cloudOptions;
    cloudOptions.logger = platforms.logger;
    pipeline.cloud =
        std::make_shared<FirebaseAnalytics>(platforms.cloudAnalytics, platforms.auth, platforms.crash, cloudOptions);
    pipeline.app->AddAnalyticsSystem(pipeline.cloud);
    // The manager is optional; when an instance exists it receives the same cloud object as the
    // pipeline, not a second one.
    if (auto* manager = Cretavale::FirebaseManager::Instance())
        manager->Init(pipeline.cloud);
    pipeline.attribution = std::make_shared<SingularAnalytics>(platforms.attribution, platforms.attributionSecrets,
                                                               pipeline.cloud, platforms.logger);
    pipeline.app->AddAnalyticsSystem(pipeline.attribution);
    pipeline.app->Init();
    return pipeline;
}

std::shared_ptr<InternetConnection> CreateInternetConnection(const OnlinePlatforms& platforms)
{
    InternetConnection::Options options;
    options.connectionTestUrl = platforms.connectivityUrl;
    options.logger = platforms.logger;
    return std::make_shared<InternetConnection>(platforms.http, platforms.reachability, options);
}

} // namespace QuillGames
