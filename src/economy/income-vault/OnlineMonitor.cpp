/*
 * Keeps the last time the application was known to run, in memory and in one database row. The
 * monitor writes the current time through the save on a timer and on pause, and the offline
 * gatherer reads it back to work out the time away. Reads come from the cached row, so the table
 * is read just once, in Create.
 */
#include "economy/income-vault/OnlineMonitor.h"

#include "database/IDatabaseProvider.h"
#include "framework/epoch-time/Epoch.h"
#include "framework/timer/Timer.h"

namespace QuillGames::IncomeVault
{

OnlineMonitorSave::OnlineMonitorSave(std::shared_ptr<Database::IDatabase> theDatabase, OnlineMonitorDao row)
    : database(std::move(theDatabase)), saveDataCache(row)
{
}

engine::Task<std::shared_ptr<OnlineMonitorSave>>
OnlineMonitorSave::Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    auto database = databaseProvider->GetDatabase(false);
    std::vector<OnlineMonitorDao> rows = co_await database->GetTable<OnlineMonitorDao>();
    if (!rows.empty())
        co_return std::make_shared<OnlineMonitorSave>(std::move(database), rows.front());
    OnlineMonitorDao first{0, EpochTime::Epoch::Now()};
    database->InsertDataAsync(first);
    co_return std::make_shared<OnlineMonitorSave>(std::move(database), first);
}

void OnlineMonitorSave::SetLastOnlineTime(int64_t epochSeconds)
{
    // The cache changes first and the write is not awaited, so a reader sees the new time at once,
    // even before it is stored.
    saveDataCache.LastOnlineTime = epochSeconds;
    database->InsertDataAsync(saveDataCache);
}

OnlineMonitor::OnlineMonitor(std::shared_ptr<OnlineMonitorSave> theSave) : save(std::move(theSave)) {}

OnlineMonitor::~OnlineMonitor()
{
    if (updates)
        updates->Stop();
}

engine::Task<std::shared_ptr<OnlineMonitor>>
OnlineMonitor::Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    auto save = co_await OnlineMonitorSave::Create(std::move(databaseProvider));
    auto monitor = std::make_shared<OnlineMonitor>(std::move(save));
    // This cannot move into the constructor: weak_from_this is empty until make_shared has
    // finished, and the callbacks would then never reach the monitor.
    monitor->StartUpdating();
    co_return monitor;
}

void OnlineMonitor::StartUpdating()
{
    std::weak_ptr<OnlineMonitor> weak = weak_from_this();
    updates = Timer::RunWithDelay(
        UpdateInterval,
        [weak]
        {
            if (auto self = weak.lock())
                self->UpdateLastOnlineTimeToNow();
        },
        -1);
    // The pause handler records the seconds since the last tick. A return is ignored on purpose:
    // storing the time then would wipe out the moment of leaving before the offline gatherer could
    // read it.
    pauseSubscription = ApplicationEventSubscription::OnPause(
        [weak](bool paused)
        {
            if (auto self = weak.lock(); self && paused)
                self->UpdateLastOnlineTimeToNow();
        });
}

void OnlineMonitor::UpdateLastOnlineTimeToNow()
{
    save->SetLastOnlineTime(EpochTime::Epoch::Now());
}

} // namespace QuillGames::IncomeVault
