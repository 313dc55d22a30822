#pragma once

#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"

#include <memory>

namespace engine
{

// A wait that a routine yields, as a value: the end of the frame, the next frame, game or real seconds.
class YieldInstruction
{
public:
    enum class Kind
    {
        NextFrame,
        EndOfFrame,
        Seconds,
        RealtimeSeconds
    };

    static YieldInstruction ForNextFrame() { return {Kind::NextFrame, 0}; }
    static YieldInstruction ForEndOfFrame() { return {Kind::EndOfFrame, 0}; }
    static YieldInstruction ForSeconds(double seconds) { return {Kind::Seconds, seconds}; }
    static YieldInstruction ForSecondsRealtime(double seconds) { return {Kind::RealtimeSeconds, seconds}; }

    Kind kind() const { return kind_; }
    double seconds() const { return seconds_; }

private:
    YieldInstruction(Kind kind, double seconds) : kind_(kind), seconds_(seconds) {}
    Kind kind_;
    double seconds_;
};

// A polled wait: keeps the yielder waiting while keepWaiting() holds.
class CustomYieldInstruction
{
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

// Waits for one instruction.
Task<void> WaitFor(YieldInstruction instruction);

} // namespace engine
