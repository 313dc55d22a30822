#pragma once

#include "engine/async/Task.h"
#include "services/connectivity/InternetConnection.h"
#include "services/platforms/OnlinePlatforms.h"

#include <memory>

namespace QuillGames
{

// The connectivity monitor, probing from now on. Register it under IInternetConnection.
std::shared_ptr<InternetConnection> CreateInternetConnection(const OnlinePlatforms& platforms);

// Start row "internet connection": the monitor on the run's platforms, registered under IInternetConnection.
engine::Task<void> StartInternetConnection();

} // namespace QuillGames
