/*
 * Assembles the analytics pipeline from the platform set and registers its service for the rest of
 * the game. Both backends are added before Init, because Init initializes those already in the
 * list and may send the install event to them.
 */
#include "services/analytics/AnalyticsStart.h"

#include "framework/GameServices.h"
#include "services/analytics/FirebaseManager.h"
#include "services/remote-config/FirebaseInitializer.h"

namespace QuillGames
{

AnalyticsPipeline CreateAnalytics(const OnlinePlatforms& platforms)
{
    // Has to come before Init, since the cloud backend's start awaits FirebaseInitializer's
    // dependency check.
    FirebaseInitializer::Configure(platforms.cloud, platforms.messaging);
    AnalyticsPipeline pipeline;
    pipeline.app = std::make_shared<AppAnalytics>(platforms.reachability, platforms.logger);
    FirebaseAnalytics::Options cloudOptions;
    cloudOptions.logger = platforms.logger;
    pipeline.cloud =
        std::make_shared<FirebaseAnalytics>(platforms.cloudAnalytics, platforms.auth, platforms.crash, cloudOptions);
    pipeline.app->AddAnalyticsSystem(pipeline.cloud);
    if (auto* manager = Cretavale::FirebaseManager::Instance())
        manager->Init(pipeline.cloud);
    pipeline.attribution = std::make_shared<SingularAnalytics>(platforms.attribution, platforms.attributionSecrets,
                                                               pipeline.cloud, platforms.logger);
    pipeline.app->AddAnalyticsSystem(pipeline.attribution);
    pipeline.app->Init();
    return pipeline;
}

engine::Task<void> StartAnalytics()
{
    auto pipeline = CreateAnalytics(RunPlatforms());
    // The service lives as long as the app analytics that owns it.
    std::shared_ptr<IAnalytics> analytics(pipeline.app, &pipeline.app->Analytics());
    // The local pipeline goes away when this returns; the registered pointer shares ownership of
    // app, which keeps the service and its backends alive.
    ServiceLocator::GameServices::RegisterService<IAnalytics>(analytics);
    co_return;
}

} // namespace QuillGames
