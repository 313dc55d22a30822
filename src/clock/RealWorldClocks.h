#pragma once

#include "clock/IClocksDatabase.h"
#include "clock/IRealWorldClocks.h"
#include "engine/async/Task.h"
#include "framework/timer/TimerListener.h"

#include <memory>

namespace QuillGames::Clock
{

// The real-world clocks, kept in memory and written through to their database after every change. Instants
// are kept to the whole second, as the database stores them, so a clock reads the same after a restart.
class RealWorldClocks final : public IRealWorldClocks
{
public:
    // The store once its clocks are loaded; fails with the load's error. The store's save is appended to the
    // listener's shutdown action (the listener may be null).
    static engine::Task<std::shared_ptr<RealWorldClocks>>
    Create(TimerListener* listener, std::shared_ptr<Persistence::IClocksDatabase> clocksDb);

    explicit RealWorldClocks(std::shared_ptr<Persistence::IClocksDatabase> clocksDb);

    ClockInfo SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime) override;
    ClockInfo SetClock(const std::string& id, double offsetInSeconds) override;
    std::optional<ClockInfo> GetClock(const std::string& id) const override;
    void RemoveClock(const std::string& id) override;

    const Persistence::ClockMap& Clocks() const { return clocks; }

    // Writes every clock.
    void SerializeAndSave();

private:
    static engine::DateTime WholeSecondsUtc(engine::DateTime time);

    Persistence::ClockMap clocks;
    // Each store writes to the database it was made with.
    std::shared_ptr<Persistence::IClocksDatabase> database;
};

} // namespace QuillGames::Clock
