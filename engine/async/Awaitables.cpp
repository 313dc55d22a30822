/*
 * Awaits the tasks in turn and holds the first exception back, so that a failure leaves no later
 * task unawaited.
 */
#include "engine/async/Awaitables.h"

namespace engine
{

Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& task : tasks)
    {
        try
        {
            co_await task;
        }
        catch (...)
        {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace engine
