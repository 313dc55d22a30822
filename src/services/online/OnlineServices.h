#pragma once

// The online services the start creates, for code that wants all of them: the platforms they run on and each
// service's creation function and start row (each lives beside its service).
#include "services/analytics/AnalyticsStart.h"
#include "services/connectivity/InternetConnectionStart.h"
#include "services/platforms/OnlinePlatforms.h"
#include "services/remote-config/RemoteConfigStart.h"
