/*
 * Builds the connectivity monitor from the platform settings and registers it as a service.
 */
#include "services/connectivity/InternetConnectionStart.h"

#include "framework/GameServices.h"

namespace QuillGames
{

std::shared_ptr<InternetConnection> CreateInternetConnection(const OnlinePlatforms& platforms)
{
    // The quit token and the 5000 ms request timeout keep their defaults.
    InternetConnection::Options options;
    options.connectionTestUrl = platforms.connectivityUrl;
    options.logger = platforms.logger;
    return std::make_shared<InternetConnection>(platforms.http, platforms.reachability, options);
}

engine::Task<void> StartInternetConnection()
{
    // The monitor's probe loop is already under way when it is registered.
    ServiceLocator::GameServices::RegisterService<IInternetConnection>(CreateInternetConnection(RunPlatforms()));
    co_return;
}

} // namespace QuillGames
