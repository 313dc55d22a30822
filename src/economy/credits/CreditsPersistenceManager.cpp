#include "economy/credits/CreditsPersistenceManager.h"

#include "database/DatabaseContext.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>

namespace QuillGames::Persistence
{

namespace
{
constexpr const char* Channel = "QLCredits";

std::string IdsOf(const std::vector<CreditsDAO>& rows)
{
    std::string ids;
    for (const auto& row : rows)
        ids += (ids.empty() ? "" : ", ") + row.CreditId;
    return ids;
}

// One transaction of whatever is pending when the worker reaches it. While changes keep arriving (a burst: a
// loop of rewards, a migration) it goes on taking and writing them in the same transaction, and commits once
// none has come for LingerGap or it has run for MaxTransaction: a burst costs one commit instead of one per batch,
// and the file still only ever holds whole actions. A busy database runs it again with every row it took; a
// failure hands its rows back as not stored.
class CreditsWriteRequest final : public Database::AsyncDatabaseRequest
{
public:
    static constexpr auto LingerGap = std::chrono::microseconds(50);
    static constexpr auto MaxTransaction = std::chrono::milliseconds(25);
    static constexpr size_t MaxRows = 100000;
    static constexpr size_t TakeBatch = 1024;

    explicit CreditsWriteRequest(std::shared_ptr<detail::CreditsWriteQueue> queue)
        : AsyncDatabaseRequest("Saving credits"), queue_(std::move(queue))
    {
    }

    ~CreditsWriteRequest() override
    {
        if (ran_)
            return;
        // Dropped before it ran (the database closed after quit): the rows are still pending, so the next change
        // queues a request that takes them.
        std::lock_guard lock(queue_->lock);
        queue_->requestWaiting = false;
        engine::Log::Error("Credit balances were not stored: the database dropped the write; they are written "
                           "again with the next change",
                           Channel);
    }

protected:
    bool Request(Database::DatabaseContext& context) override
    {
        {
            std::lock_guard lock(queue_->lock);
            if (!ran_)
                queue_->requestWaiting = false;
            ran_ = true;
            Merge(queue_->TakePending(companions_));
        }
        if (rows_.empty() && companions_.empty())
            return true;
        const auto& schema = CreditsDAO::Mapping().Schema();
        try
        {
            return Database::detail::RunTransaction(
                context, schema, Database::IDatabase::ERROR_ON_SAVE_TEMPLATE,
                [this, &schema, &context](Database::SQLiteConnection& connection)
                {
                    // One statement for the whole transaction: bind, run, reset.
                    auto statement = connection.Prepare(schema.InsertOrReplaceSql());
                    auto started = std::chrono::steady_clock::now();
                    size_t written = 0;
                    size_t companionsRun = 0;
                    do
                    {
                        // In key order: neighbouring rows share index pages. Stable, so a credit taken twice
                        // keeps its latest value last.
                        std::stable_sort(rows_.begin() + static_cast<std::ptrdiff_t>(written), rows_.end(),
                                         [](const CreditsDAO& a, const CreditsDAO& b)
                                         { return a.CreditId < b.CreditId; });
                        for (; written < rows_.size(); ++written)
                        {
                            CreditsDAO::Mapping().BindAll(rows_[written], statement.Handle());
                            statement.Run();
                            sqlite3_reset(statement.Handle());
                        }
                        // The other tables' rows after the balances staged with them, in the order staged.
                        for (; companionsRun < companions_.size(); ++companionsRun)
                            companions_[companionsRun].write(context);
                    } while (TakeMore(started));
                });
        }
        catch (...)
        {
            engine::Log::Error("Credit balances were not stored (" + IdsOf(rows_) +
                                   "); they are written again with the next change",
                               Channel);
            queue_->MarkNotStored(rows_, companions_);
            throw;
        }
    }

private:
    // Takes more rows once TakeBatch of them wait, or once the count has stood still for LingerGap (the burst
    // paused or ended), appending them in order so a credit's latest value is written last. False when none
    // came, or the transaction has run long enough (what is left goes with the next request).
    bool TakeMore(std::chrono::steady_clock::time_point started)
    {
        auto lastChange = std::chrono::steady_clock::now();
        size_t lastCount = queue_->pendingCount.load(std::memory_order_acquire);
        int turns = 0;
        for (;;)
        {
            auto now = std::chrono::steady_clock::now();
            if (now - started >= MaxTransaction || rows_.size() >= MaxRows)
                return false;
            size_t count = queue_->pendingCount.load(std::memory_order_acquire);
            if (count != lastCount)
            {
                lastCount = count;
                lastChange = now;
            }
            bool settled = now - lastChange >= LingerGap;
            if (count >= TakeBatch || (count > 0 && settled))
            {
                std::lock_guard lock(queue_->lock);
                auto more = queue_->TakePending(companions_);
                rows_.insert(rows_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
                return true;
            }
            if (count == 0 && settled)
                return false;
            // A few turns at once, then short sleeps: the wait should not take a core from the main thread.
            if (++turns < 16)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(10));
        }
    }

    void Merge(std::vector<CreditsDAO> newer)
    {
        if (rows_.empty())
        {
            rows_ = std::move(newer);
            return;
        }
        // A run again after a busy database: one row per credit, the latest value.
        std::unordered_map<std::string, size_t> index;
        std::vector<CreditsDAO> merged;
        for (auto* list : {&rows_, &newer})
        {
            for (auto& row : *list)
            {
                auto [it, added] = index.try_emplace(row.CreditId, merged.size());
                if (added)
                    merged.push_back(std::move(row));
                else
                    merged[it->second].CreditValue = row.CreditValue;
            }
        }
        rows_ = std::move(merged);
    }

    std::shared_ptr<detail::CreditsWriteQueue> queue_;
    std::vector<CreditsDAO> rows_;
    std::vector<detail::CreditsWriteQueue::Companion> companions_;
    bool ran_ = false;
};
} // namespace

namespace detail
{
std::vector<CreditsDAO> CreditsWriteQueue::TakePending(std::vector<Companion>& companions)
{
    std::vector<CreditsDAO> taken;
    taken.swap(pending);
    // Appended whole: a retried transaction runs every companion it took again, in order.
    companions.insert(companions.end(), std::make_move_iterator(pendingCompanions.begin()),
                      std::make_move_iterator(pendingCompanions.end()));
    pendingCompanions.clear();
    ++generation;
    pendingCount.store(0, std::memory_order_release);
    return taken;
}

void CreditsWriteQueue::MarkNotStored(const std::vector<CreditsDAO>& rows, const std::vector<Companion>& companions)
{
    std::lock_guard guard(lock);
    for (const auto& row : rows)
        notStored.push_back(row.CreditId);
    for (const auto& companion : companions)
        AddCompanion(notStoredCompanions, companion);
    hasNotStored.store(true, std::memory_order_release);
}

void CreditsWriteQueue::AddCompanion(std::vector<Companion>& list, Companion companion)
{
    for (auto& existing : list)
    {
        if (existing.key == companion.key)
        {
            existing.write = std::move(companion.write);
            return;
        }
    }
    list.push_back(std::move(companion));
}
} // namespace detail

CreditsPersistenceManager::CreditsPersistenceManager(std::shared_ptr<Database::IDatabase> theDatabase,
                                                     std::shared_ptr<ICreditsConfigProvider> theCreditsConfigProvider)
    : database(std::move(theDatabase)), creditsConfigProvider(std::move(theCreditsConfigProvider))
{
}

CreditsPersistenceManager::~CreditsPersistenceManager() = default;

engine::Task<std::shared_ptr<CreditsPersistenceManager>>
CreditsPersistenceManager::Create(std::shared_ptr<Database::IDatabase> database,
                                  std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider)
{
    auto manager = std::make_shared<CreditsPersistenceManager>(std::move(database), std::move(creditsConfigProvider));
    co_await Load(manager);
    manager->moduleInitialized = true;
    manager->Subscribe();
    co_return manager;
}

void CreditsPersistenceManager::Subscribe()
{
    std::weak_ptr<CreditsPersistenceManager> weak = weak_from_this();
    pauseSubscription = ApplicationEventSubscription::OnPause(
        [weak](bool paused)
        {
            if (auto self = weak.lock(); self && paused)
                self->WriteAgainNotStored();
        });
    quitSubscription = ApplicationEventSubscription::OnQuit(
        [weak]
        {
            if (auto self = weak.lock())
                self->WriteAgainNotStored();
        });
}

void CreditsPersistenceManager::LoadCreditConfig()
{
    auto config = creditsConfigProvider ? creditsConfigProvider->GetCreditsConfig() : nullptr;
    if (!config)
    {
        engine::Log::Error("There is no credit configuration; every credit starts at 0", Channel);
        return;
    }
    // A later entry with the same name wins.
    for (const auto& entry : config->credits)
        playerCredits[entry.Name] = entry.Value;
}

engine::Task<void> CreditsPersistenceManager::Load(std::shared_ptr<CreditsPersistenceManager> self)
{
    self->LoadCreditConfig();
    std::vector<CreditsDAO> rows = co_await self->database->GetTable<CreditsDAO>();
    // Stored rows override the configured values.
    for (const auto& row : rows)
        self->playerCredits[row.CreditId] = row.CreditValue;
}

std::vector<std::string> CreditsPersistenceManager::CreditsKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(playerCredits.size());
    for (const auto& [id, value] : playerCredits)
        keys.push_back(id);
    return keys;
}

bool CreditsPersistenceManager::ContainsCredit(const std::string& creditName) const
{
    if (!moduleInitialized)
        throw std::logic_error(ContainsBeforeInitError);
    return playerCredits.contains(creditName);
}

double CreditsPersistenceManager::GetCredit(const std::string& creditName) const
{
    if (!moduleInitialized)
        throw std::logic_error(ContainsBeforeInitError);
    auto it = playerCredits.find(creditName);
    return it == playerCredits.end() ? 0.0 : it->second;
}

void CreditsPersistenceManager::SetCredit(const std::string& creditName, double value)
{
    if (!moduleInitialized)
    {
        engine::Log::Error(SetBeforeInitError, Channel);
        return;
    }
    playerCredits[creditName] = value;
    if (writeDepth > 0)
    {
        for (auto& row : writeRows)
        {
            if (row.CreditId == creditName)
            {
                row.CreditValue = value;
                return;
            }
        }
        writeRows.push_back(CreditsDAO{creditName, value});
        return;
    }
    writeRows.push_back(CreditsDAO{creditName, value});
    Stage(writeRows, writeCompanions);
    writeRows.clear();
}

void CreditsPersistenceManager::StageCompanionWrite(std::string key, CompanionWrite write)
{
    detail::CreditsWriteQueue::AddCompanion(writeCompanions, {std::move(key), std::move(write)});
    if (writeDepth > 0)
        return;
    Stage(writeRows, writeCompanions);
    writeRows.clear();
    writeCompanions.clear();
}

void CreditsPersistenceManager::BeginWrite()
{
    ++writeDepth;
}

void CreditsPersistenceManager::EndWrite()
{
    if (writeDepth == 0 || --writeDepth > 0)
        return;
    if (!writeRows.empty() || !writeCompanions.empty())
        Stage(writeRows, writeCompanions);
    writeRows.clear();
    writeCompanions.clear();
}

void CreditsPersistenceManager::WriteAgainNotStored()
{
    if (moduleInitialized && writeDepth == 0)
    {
        Stage(writeRows, writeCompanions);
        writeRows.clear();
        writeCompanions.clear();
    }
}

void CreditsPersistenceManager::Stage(std::vector<CreditsDAO>& rows,
                                      std::vector<detail::CreditsWriteQueue::Companion>& companions)
{
    auto& queue = *writeQueue;
    if (queue.hasNotStored.load(std::memory_order_acquire))
    {
        std::vector<std::string> again;
        std::vector<detail::CreditsWriteQueue::Companion> companionsAgain;
        {
            std::lock_guard lock(queue.lock);
            again.swap(queue.notStored);
            companionsAgain.swap(queue.notStoredCompanions);
            queue.hasNotStored.store(false, std::memory_order_relaxed);
        }
        // Before the newer ones, which replace them by key.
        for (auto& companion : companions)
            detail::CreditsWriteQueue::AddCompanion(companionsAgain, std::move(companion));
        companions = std::move(companionsAgain);
        for (const auto& id : again)
        {
            auto it = playerCredits.find(id);
            if (it == playerCredits.end())
                continue;
            bool inRows = false;
            for (const auto& row : rows)
                inRows |= row.CreditId == id;
            if (!inRows)
                rows.push_back(CreditsDAO{id, it->second});
        }
        if (!again.empty())
            engine::Log::Warning("Writing again credit balances the database did not take", Channel);
    }
    if (rows.empty() && companions.empty())
        return;
    bool enqueue = false;
    {
        std::lock_guard lock(queue.lock);
        for (auto& row : rows)
        {
            // The slot of this credit in `pending`, when it is still the list the worker has not taken.
            auto [slot, added] = pendingSlots.try_emplace(row.CreditId, PendingSlot{});
            if (!added && slot->second.generation == queue.generation)
            {
                queue.pending[slot->second.index].CreditValue = row.CreditValue;
                continue;
            }
            slot->second = PendingSlot{queue.generation, queue.pending.size()};
            queue.pending.push_back(std::move(row));
        }
        for (auto& companion : companions)
            detail::CreditsWriteQueue::AddCompanion(queue.pendingCompanions, std::move(companion));
        companions.clear();
        queue.pendingCount.store(queue.pending.size() + queue.pendingCompanions.size(), std::memory_order_release);
        if (!queue.requestWaiting)
        {
            queue.requestWaiting = true;
            enqueue = true;
        }
    }
    if (enqueue)
        database->EnqueueRequest(std::make_shared<CreditsWriteRequest>(writeQueue));
}

engine::Task<void> CreditsPersistenceManager::Reset()
{
    // Whatever the database refused goes first, so the reload reads it back.
    WriteAgainNotStored();
    return Load(shared_from_this());
}

} // namespace QuillGames::Persistence
