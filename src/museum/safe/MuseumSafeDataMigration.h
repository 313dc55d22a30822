#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Museum
{

// Version "1.21": earlier versions kept the safe's coins in the key-value store under "AmountInSafe". They move
// into the vault row "CreditVault_SOFT" (added to a row already there, else a new row), as they stood: the vault
// holds them within its capacity when it loads. The old key is deleted in the same transaction in both cases,
// so running the step again (a restored or damaged version record) adds nothing twice. A value that is not a
// whole number fails the step, which then leaves everything as it was.
class MuseumSafeDataMigration
{
public:
    static constexpr const char* Version = "1.21";
    static constexpr const char* AmountInSafePersistenceId = "AmountInSafe";
    static constexpr const char* ScVaultId = "CreditVault_SOFT";

    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

} // namespace Cretavale::Museum
