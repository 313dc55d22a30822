#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Museum
{

// Version "1.17": decorations came before their timed construction. Every decoration already placed in the older
// grid file gets a finished, inaugurated construction row (start and finish = now). Without a grid file nothing
// is converted; a row insert that fails fails the step, which runs again at the next start (a row written twice
// is the same row).
struct DecorationConstructionDataMigration
{
    static constexpr const char* Version = "1.17";
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

// Version "1.22": the carpet leaves the game. Every carpet on the grid (with its construction row) and in the
// stash goes, and the player preference "carpetsToRefundAfter1.22" holds how many, for the museum HUD to refund
// 2 "HARD" each once the guided onboarding is over. The count is stored before the files are rewritten and never
// lowered, so a step stopped half-way and run again refunds every carpet once.
struct CarpetRemovalDataMigration
{
    static constexpr const char* Version = "1.22";
    static constexpr const char* CARPET_ID = "carpetId";
    static constexpr const char* CARPET_REFUND_AMOUNT_KEY = "carpetsToRefundAfter1.22";
    static constexpr const char* RefundCredit = "HARD";
    static constexpr int RefundPerCarpet = 2;

    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
    // A refund is pending and the guided onboarding is over (`onboardingFinished`).
    static bool ShouldShowRefundPopup(bool onboardingFinished);
    static int GetCreditAmountToRefund();
};

} // namespace Cretavale::Museum
