#pragma once

#include "database/IDatabase.h"
#include "economy/credits/ApplicationEventSubscription.h"
#include "economy/credits/CreditsDAO.h"
#include "economy/credits/ICreditsConfigProvider.h"
#include "economy/credits/ICreditsPersistenceManager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace QuillGames::Persistence
{

namespace detail
{
// Rows waiting for the database worker, shared by the main thread (which adds them) and the worker (which takes
// them). At most one write request waits in the database's queue at a time: every change made before it runs
// joins it, and a write goes on taking changes while a burst lasts, so a burst costs one transaction and each
// credit is written with its latest value.
struct CreditsWriteQueue
{
    struct Companion
    {
        std::string key;
        CompanionWrite write;
    };

    std::mutex lock;
    std::vector<CreditsDAO> pending;
    // Writes of other tables, in the order staged; taken with `pending`, so they share its transaction.
    std::vector<Companion> pendingCompanions;
    // Counts the takes, so the main thread knows whether a position it noted in `pending` is still valid.
    uint64_t generation = 1;
    // The size of `pending` and `pendingCompanions`, read without the lock by a write that waits for more; on a line of its own.
    alignas(64) std::atomic<size_t> pendingCount{0};
    // A queued request has not yet taken `pending`.
    bool requestWaiting = false;
    // Credits whose write failed; written again with the next change.
    std::vector<std::string> notStored;
    std::vector<Companion> notStoredCompanions;
    std::atomic<bool> hasNotStored{false};

    // Moves every pending row out (the companions into `companions`, appended); lock held.
    std::vector<CreditsDAO> TakePending(std::vector<Companion>& companions);
    void MarkNotStored(const std::vector<CreditsDAO>& rows, const std::vector<Companion>& companions);
    // Puts a companion into `list`, replacing the one of the same key.
    static void AddCompanion(std::vector<Companion>& list, Companion companion);
};
} // namespace detail

// Balances are read from memory only. Each change replaces its row by the credit id without waiting for the
// worker; see CreditsWriteQueue for how changes share transactions. A write that fails is logged and the
// credit is written again with the next change (and on pause, quit and Reset), so memory and the file meet
// again as soon as the database takes writes.
class CreditsPersistenceManager final : public ICreditsPersistenceManager,
                                        public std::enable_shared_from_this<CreditsPersistenceManager>
{
public:
    static constexpr const char* SetBeforeInitError = "Calling SetCredit before initializing Credits Module";
    static constexpr const char* ContainsBeforeInitError = "Calling ContainsCredit before initializing Credits Module";

    CreditsPersistenceManager(std::shared_ptr<Database::IDatabase> database,
                              std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider);
    ~CreditsPersistenceManager() override;

    // Loads the configured values, then the stored rows over them; fails when the table cannot be read.
    static engine::Task<std::shared_ptr<CreditsPersistenceManager>>
    Create(std::shared_ptr<Database::IDatabase> database,
           std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider);

    std::vector<std::string> CreditsKeys() const override;
    bool ContainsCredit(const std::string& creditName) const override;
    void SetCredit(const std::string& creditName, double value) override;
    double GetCredit(const std::string& creditName) const override;
    engine::Task<void> Reset() override;
    void BeginWrite() override;
    void EndWrite() override;
    bool StoresInto(const Database::IDatabase& theDatabase) const override { return database.get() == &theDatabase; }
    void StageCompanionWrite(std::string key, CompanionWrite write) override;

    bool IsInitialized() const { return moduleInitialized; }
    // Queues the credits whose write failed again now (the next change does it too).
    void WriteAgainNotStored();

private:
    static engine::Task<void> Load(std::shared_ptr<CreditsPersistenceManager> self);
    void LoadCreditConfig();
    // Queues the rows (and any the database refused before); `rows` is used up and may grow.
    void Stage(std::vector<CreditsDAO>& rows, std::vector<detail::CreditsWriteQueue::Companion>& companions);
    void Subscribe();

    std::unordered_map<std::string, double> playerCredits;
    bool moduleInitialized = false;
    std::shared_ptr<Database::IDatabase> database;
    std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider;

    int writeDepth = 0;
    // The rows of the open write; kept between writes so a change allocates no list.
    std::vector<CreditsDAO> writeRows;
    std::vector<detail::CreditsWriteQueue::Companion> writeCompanions;
    std::shared_ptr<detail::CreditsWriteQueue> writeQueue = std::make_shared<detail::CreditsWriteQueue>();
    // Where each credit's row sits in the queue's pending list, and in which generation of it; main thread only,
    // so a change updates its row in place without allocating.
    struct PendingSlot
    {
        uint64_t generation = 0;
        size_t index = 0;
    };
    std::unordered_map<std::string, PendingSlot> pendingSlots;

    // Pause and quit write failed credits again.
    ApplicationEventSubscription pauseSubscription;
    ApplicationEventSubscription quitSubscription;
};

} // namespace QuillGames::Persistence
