#pragma once

#include "economy/credits/ICredits.h"
#include "engine/async/Task.h"

#include <string>
#include <vector>

namespace QuillGames::Persistence
{

// The balances in memory and their rows in the database.
class ICreditsPersistenceManager
{
public:
    virtual ~ICreditsPersistenceManager() = default;

    virtual std::vector<std::string> CreditsKeys() const = 0;
    // Throws std::logic_error before loading has finished.
    virtual bool ContainsCredit(const std::string& creditName) const = 0;
    // Stores the balance in memory and queues its row; before loading has finished it only logs an error.
    virtual void SetCredit(const std::string& creditName, double value) = 0;
    // 0 for a credit not held.
    virtual double GetCredit(const std::string& creditName) const = 0;
    // Loads the configured values and then the stored rows again, over what memory holds.
    virtual engine::Task<void> Reset() = 0;

    // Every balance set between BeginWrite and the matching EndWrite reaches the database in one transaction, so
    // one player action is stored whole or not at all. Pairs nest; the outermost EndWrite queues the rows.
    virtual void BeginWrite() = 0;
    virtual void EndWrite() = 0;

    // Whether the balances are stored in this database (the rows of StageCompanionWrite must be).
    virtual bool StoresInto(const Database::IDatabase& database) const = 0;
    // A write of another table, run in the transaction of the balances staged with it: those of the open write
    // (BeginWrite..EndWrite), or on its own outside one; always after every write staged before it. A newer write
    // of the same key replaces one not yet taken by the worker. A failed transaction stages it again with the
    // next change.
    virtual void StageCompanionWrite(std::string key, CompanionWrite write) = 0;
};

// Holds one write open for its scope.
class CreditsWriteScope
{
public:
    explicit CreditsWriteScope(ICreditsPersistenceManager& manager) : manager_(manager) { manager_.BeginWrite(); }
    ~CreditsWriteScope() { manager_.EndWrite(); }
    CreditsWriteScope(const CreditsWriteScope&) = delete;
    CreditsWriteScope& operator=(const CreditsWriteScope&) = delete;

private:
    ICreditsPersistenceManager& manager_;
};

} // namespace QuillGames::Persistence
