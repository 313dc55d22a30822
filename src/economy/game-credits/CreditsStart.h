#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace QuillGames
{
class IAnalytics;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace Cretavale::Start
{

// The credits ledger (registered under ICredits) and the credits service (under CreditsService).
engine::Task<void> CreateCreditsService(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                                        std::shared_ptr<QuillGames::IAnalytics> analytics);

} // namespace Cretavale::Start
