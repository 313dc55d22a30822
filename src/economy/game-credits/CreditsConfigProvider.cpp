/*
 * Loads the configured starting balances once and holds them for the ledger; Init has to run
 * first, since GetCreditsConfig gives null until then.
 */
#include "economy/game-credits/CreditsConfigProvider.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace Cretavale
{

void CreditsConfigProvider::Init()
{
    creditsConfig = engine::Resources::Load<QuillGames::Persistence::CreditConfig>(ResourceName);
    if (!creditsConfig)
        engine::Log::Error(std::string("The resource \"") + ResourceName +
                               "\" (CreditConfig) is missing; every credit starts at 0",
                           "QLCredits");
}

} // namespace Cretavale
