#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Start
{

// "QLIncomeVault_ResumeNotifier", kept across scene loads, registered under AppResumeNotifier.
void CreateAppResumeNotifier();
// The online monitor, running, registered under OnlineMonitor.
engine::Task<void> CreateOnlineMonitor(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);

} // namespace Cretavale::Start
