#pragma once

#include "database/IDatabase.h"
#include "database/TableMapping.h"
#include "economy/credits/ApplicationEventSubscription.h"

#include <cstdint>
#include <memory>

namespace QuillGames::Database
{
class IDatabaseProvider;
}
namespace QuillGames
{
class StopWatch;
}

namespace QuillGames::IncomeVault
{

// The last moment the application was running, table "OnlineMonitorDao" (one row, id 0), in epoch seconds.
struct OnlineMonitorDao
{
    int32_t Id = 0;
    int64_t LastOnlineTime = 0;

    static const Database::TableMapping<OnlineMonitorDao>& Mapping()
    {
        static const auto mapping = Database::TableMapping<OnlineMonitorDao>("OnlineMonitorDao")
                                        .PrimaryKey("Id", &OnlineMonitorDao::Id)
                                        .Column("LastOnlineTime", &OnlineMonitorDao::LastOnlineTime);
        return mapping;
    }
};

class OnlineMonitorSave
{
public:
    OnlineMonitorSave(std::shared_ptr<Database::IDatabase> database, OnlineMonitorDao row);

    // Keeps the table's first row; an empty table gets one at the current time, so a first start pays nothing
    // for time away.
    static engine::Task<std::shared_ptr<OnlineMonitorSave>>
    Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);

    int64_t GetLastOnlineTime() const { return saveDataCache.LastOnlineTime; }
    void SetLastOnlineTime(int64_t epochSeconds);

private:
    std::shared_ptr<Database::IDatabase> database;
    OnlineMonitorDao saveDataCache;
};

// Stores the current time every 5 seconds of game time while the application runs, when it goes into the
// background, and whenever the time away has just been paid, so no stretch of time away is paid twice.
class OnlineMonitor : public std::enable_shared_from_this<OnlineMonitor>
{
public:
    static constexpr float UpdateInterval = 5;

    explicit OnlineMonitor(std::shared_ptr<OnlineMonitorSave> save);
    ~OnlineMonitor();
    OnlineMonitor(const OnlineMonitor&) = delete;
    OnlineMonitor& operator=(const OnlineMonitor&) = delete;

    // The running monitor (the first update comes 5 seconds after creation, so a vault built at start still sees
    // the time stored in the previous run).
    static engine::Task<std::shared_ptr<OnlineMonitor>>
    Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);

    int64_t GetLastOnlineTime() const { return save->GetLastOnlineTime(); }
    void UpdateLastOnlineTimeToNow();

private:
    void StartUpdating();

    std::shared_ptr<OnlineMonitorSave> save;
    std::shared_ptr<StopWatch> updates;
    ApplicationEventSubscription pauseSubscription;
};

} // namespace QuillGames::IncomeVault
