#include "economy/credits/CreditsPersistenceManager.h"

#include "database/DatabaseContext.h"
#include "engine/core/Log.h"

#include <sqlite3.h>
#include <stdexcept>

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

// One write of whatever is pending when the worker reaches it. A busy database runs it again with the rows it
// took plus any that arrived meanwhile; a failure hands its rows back as not stored.
class CreditsWriteRequest final : public Database::AsyncDatabaseRequest
{
public:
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
            Merge(queue_->TakePending());
        }
        if (rows_.empty())
            return true;
        const auto& schema = CreditsDAO::Mapping().Schema();
        try
        {
            return Database::detail::RunTransaction(context, schema, Database::IDatabase::ERROR_ON_SAVE_TEMPLATE,
                                                    [this, &schema](Database::SQLiteConnection& connection)
                                                    {
                                                        // One statement for the whole batch: bind, run, reset.
                                                        auto statement =
                                                            connection.Prepare(schema.InsertOrReplaceSql());
                                                        for (const auto& row : rows_)
                                                        {
                                                            CreditsDAO::Mapping().BindAll(row, statement.Handle());
                                                            statement.Run();
                                                            sqlite3_reset(statement.Handle());
                                                        }
                                                    });
        }
        catch (...)
        {
            engine::Log::Error("Credit balances were not stored (" + IdsOf(rows_) +
                                   "); they are written again with the next change",
                               Channel);
            queue_->MarkNotStored(rows_);
            throw;
        }
    }

private:
    void Merge(std::vector<CreditsDAO> newer)
    {
        if (rows_.empty())
        {
            rows_ = std::move(newer);
            return;
        }
        std::unordered_map<std::string, size_t> index;
        for (size_t i = 0; i < rows_.size(); ++i)
            index[rows_[i].CreditId] = i;
        for (auto& row : newer)
        {
            auto it = index.find(row.CreditId);
            if (it != index.end())
                rows_[it->second] = std::move(row);
            else
                rows_.push_back(std::move(row));
        }
    }

    std::shared_ptr<detail::CreditsWriteQueue> queue_;
    std::vector<CreditsDAO> rows_;
    bool ran_ = false;
};
} // namespace

namespace detail
{
void CreditsWriteQueue::Put(CreditsDAO row)
{
    auto [it, added] = pendingIndex.try_emplace(row.CreditId, pending.size());
    if (added)
        pending.push_back(std::move(row));
    else
        pending[it->second].CreditValue = row.CreditValue;
}

std::vector<CreditsDAO> CreditsWriteQueue::TakePending()
{
    std::vector<CreditsDAO> taken;
    taken.swap(pending);
    pendingIndex.clear();
    return taken;
}

void CreditsWriteQueue::MarkNotStored(const std::vector<CreditsDAO>& rows)
{
    std::lock_guard guard(lock);
    for (const auto& row : rows)
        notStored.push_back(row.CreditId);
    hasNotStored.store(true, std::memory_order_release);
}
} // namespace detail

CreditsPersistenceManager::CreditsPersistenceManager(std::shared_ptr<Database::IDatabase> database,
                                                     std::shared_ptr<ICreditsConfigProvider> creditsConfigProvider)
    : database(std::move(database)), creditsConfigProvider(std::move(creditsConfigProvider))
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
    Stage(writeRows);
    writeRows.clear();
}

void CreditsPersistenceManager::BeginWrite()
{
    ++writeDepth;
}

void CreditsPersistenceManager::EndWrite()
{
    if (writeDepth == 0 || --writeDepth > 0)
        return;
    if (!writeRows.empty())
        Stage(writeRows);
    writeRows.clear();
}

void CreditsPersistenceManager::WriteAgainNotStored()
{
    if (moduleInitialized && writeDepth == 0)
    {
        Stage(writeRows);
        writeRows.clear();
    }
}

void CreditsPersistenceManager::Stage(std::vector<CreditsDAO>& rows)
{
    auto& queue = *writeQueue;
    if (queue.hasNotStored.load(std::memory_order_acquire))
    {
        std::vector<std::string> again;
        {
            std::lock_guard lock(queue.lock);
            again.swap(queue.notStored);
            queue.hasNotStored.store(false, std::memory_order_relaxed);
        }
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
    if (rows.empty())
        return;
    bool enqueue = false;
    {
        std::lock_guard lock(queue.lock);
        for (auto& row : rows)
            queue.Put(std::move(row));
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
