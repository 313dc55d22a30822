/*
 * Builds the run's RemoteConfig from its online platforms, waits until it is initialized and
 * registers it, so whoever looks up IRemoteConfig afterwards gets an initialized object.
 */
#include "services/remote-config/RemoteConfigStart.h"

#include "framework/GameServices.h"
#include "services/remote-config/FirebaseInitializer.h"

namespace QuillGames
{

engine::Task<std::shared_ptr<RemoteConfig>> CreateRemoteConfig(OnlinePlatforms platforms)
{
    FirebaseInitializer::Configure(platforms.cloud, platforms.messaging);
    std::shared_ptr<RemoteConfigFirebase> backend;
    // Without a remote config platform the backend stays null; the RemoteConfig is still created
    // with it, initialized and returned.
    if (platforms.remoteConfig)
    {
        RemoteConfigFirebase::Options options;
        options.logger = platforms.logger;
        backend = std::make_shared<RemoteConfigFirebase>(platforms.remoteConfig, options);
    }
    auto config = std::make_shared<RemoteConfig>(backend, platforms.cloudAnalytics, platforms.logger);
    co_await config->Initialize();
    (void)co_await config->Initialized();
    co_return config;
}

engine::Task<void> StartRemoteConfig()
{
    OnlinePlatforms platforms = RunPlatforms();
    std::shared_ptr<RemoteConfig> remoteConfig = co_await CreateRemoteConfig(std::move(platforms));
    ServiceLocator::GameServices::RegisterService<IRemoteConfig>(remoteConfig);
}

} // namespace QuillGames
