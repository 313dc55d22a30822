/*
 * Keeps the clocks in a map and passes each change on to the database. Create makes the store,
 * hooks its save into the shutdown action and then fills the map from the stored rows; later
 * changes edit the map first and then write it out.
 */
#include "clock/RealWorldClocks.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

namespace QuillGames::Clock
{

RealWorldClocks::RealWorldClocks(std::shared_ptr<Persistence::IClocksDatabase> clocksDb) : database(std::move(clocksDb))
{
}

engine::Task<std::shared_ptr<RealWorldClocks>>
RealWorldClocks::Create(TimerListener* listener, std::shared_ptr<Persistence::IClocksDatabase> clocksDb)
{
    auto store = std::make_shared<RealWorldClocks>(clocksDb);
    if (listener)
    {
        // The shutdown action holds the store weakly, so the listener does not keep it alive; once
        // the store is gone just the previous action runs.
        std::weak_ptr<RealWorldClocks> weak = store;
        auto previous = std::move(listener->OnShutdown);
        listener->OnShutdown = [previous = std::move(previous), weak]
        {
            if (previous)
                previous();
            if (auto alive = weak.lock())
                alive->SerializeAndSave();
        };
    }
    Persistence::ClockMap loaded = co_await clocksDb->Load();
    store->clocks = std::move(loaded);
    co_return store;
}

engine::DateTime RealWorldClocks::WholeSecondsUtc(engine::DateTime time)
{
    if (time.Kind() == engine::DateTimeKind::Local)
        time = time.ToUniversalTime();
    int64_t ticks = time.Ticks();
    // Drops the fraction of a second: 12:00:05.7 becomes 12:00:05.
    return engine::DateTime(ticks - ticks % engine::TimeSpan::TicksPerSecond, engine::DateTimeKind::Utc);
}

ClockInfo RealWorldClocks::SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime)
{
    ClockInfo clock(id, WholeSecondsUtc(startTime), WholeSecondsUtc(endTime));
    clocks.insert_or_assign(id, clock);
    SerializeAndSave();
    return clock;
}

ClockInfo RealWorldClocks::SetClock(const std::string& id, double offsetInSeconds)
{
    auto start = WholeSecondsUtc(engine::DateTime::UtcNow());
    // The end is cut to whole seconds too: a start at second 5 with an offset of 90.5 ends at
    // second 95.
    return SetClock(id, start, start.AddSeconds(offsetInSeconds));
}

std::optional<ClockInfo> RealWorldClocks::GetClock(const std::string& id) const
{
    auto found = clocks.find(id);
    if (found == clocks.end())
    {
        engine::Log::Info(fmt::format("Cant get unknown clock: {0}", id));
        return std::nullopt;
    }
    return found->second;
}

void RealWorldClocks::RemoveClock(const std::string& id)
{
    if (clocks.erase(id) == 0)
    {
        engine::Log::Info(fmt::format("Cant remove unknown clock: {0}", id));
        return;
    }
    // Saving inserts or replaces rows but removes none, so the row needs its own delete.
    database->DeleteClock(id);
    SerializeAndSave();
}

void RealWorldClocks::SerializeAndSave()
{
    database->SaveClocks(clocks);
}

} // namespace QuillGames::Clock
