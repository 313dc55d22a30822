/*
 * Turns a stored wait into the awaitable matching its kind and suspends on it once. The
 * instruction comes by value, so the coroutine frame keeps its own copy.
 */
#include "engine/async/YieldInstruction.h"

namespace engine
{

Task<void> WaitFor(YieldInstruction instruction)
{
    switch (instruction.kind())
    {
    case YieldInstruction::Kind::NextFrame:
        co_await NextFrame();
        break;
    case YieldInstruction::Kind::EndOfFrame:
        co_await EndOfFrame();
        break;
    case YieldInstruction::Kind::Seconds:
        co_await Delay(instruction.seconds());
        break;
    case YieldInstruction::Kind::RealtimeSeconds:
        co_await RealDelay(instruction.seconds());
        break;
    }
}

} // namespace engine
