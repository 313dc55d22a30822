/*
 * Logs the exception that ends a routine, rethrowing it to tell std::exception from other types;
 * nothing propagates to the resumer.
 */
#include "engine/async/Routine.h"

#include "engine/log/Log.h"

#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        Log::Exception(error, "routine");
    }
    catch (...)
    {
        Log::Exception("Routine ended by an unknown error", "routine");
    }
}

} // namespace engine
