#pragma once

#include "engine/async/Task.h"
#include "services/analytics/AppAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/SingularAnalytics.h"
#include "services/platforms/OnlinePlatforms.h"

#include <memory>

namespace QuillGames
{

// The analytics pipeline: cloud backend, then attribution backend, then Init. The cloud backend is also handed
// to FirebaseManager. Register `app->Analytics()` under IAnalytics.
struct AnalyticsPipeline
{
    std::shared_ptr<AppAnalytics> app;
    std::shared_ptr<FirebaseAnalytics> cloud;
    std::shared_ptr<SingularAnalytics> attribution;
};
AnalyticsPipeline CreateAnalytics(const OnlinePlatforms& platforms);

// Start row "analytics": the pipeline on the run's platforms, its service registered under IAnalytics.
engine::Task<void> StartAnalytics();

} // namespace QuillGames
