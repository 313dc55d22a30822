#pragma once

#include "clock/ClocksDAO.h"
#include "clock/IClocksDatabase.h"
#include "database/IDatabase.h"

#include <memory>

namespace QuillGames::Persistence
{

// The clocks in the game database's table "ClocksDAO". Writes are queued on the database worker in call order.
class ClocksDatabase final : public IClocksDatabase
{
public:
    explicit ClocksDatabase(std::shared_ptr<Database::IDatabase> database);

    engine::Task<ClockMap> Load() override;
    void SaveClocks(const ClockMap& clocks) override;
    void DeleteClock(const std::string& id) override;

    static ClocksDAO ToDao(const Clock::ClockInfo& clock);
    static Clock::ClockInfo ToClock(const ClocksDAO& row);

private:
    static engine::Task<ClockMap> LoadFrom(std::shared_ptr<Database::IDatabase> database);

    std::shared_ptr<Database::IDatabase> database;
};

} // namespace QuillGames::Persistence
