#pragma once

#include "engine/async/Task.h"

namespace Cretavale
{

// Start row 24, "app-resume notifier": the object "QLIncomeVault_ResumeNotifier", kept across scene loads, with
// its component registered under IncomeVault::AppResumeNotifier.
engine::Task<void> StartAppResumeNotifier();
// Start row 24, "online monitor": the running monitor over the registered game database, under
// IncomeVault::OnlineMonitor. Fails when no database provider is registered.
engine::Task<void> StartOnlineMonitor();

} // namespace Cretavale
