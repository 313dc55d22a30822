#pragma once

#include "engine/async/Task.h"
#include "services/platforms/OnlinePlatforms.h"
#include "services/remote-config/RemoteConfig.h"

#include <memory>

namespace QuillGames
{

// The remote configuration, initialized: completes once the fetch has ended or timed out (10 s). The caller
// then registers it under IRemoteConfig.
engine::Task<std::shared_ptr<RemoteConfig>> CreateRemoteConfig(OnlinePlatforms platforms);

// Start row "remote configuration": on the run's platforms, registered under IRemoteConfig once initialized.
engine::Task<void> StartRemoteConfig();

} // namespace QuillGames
