#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace engine::detail
{

// Runs one behaviour hook; an error is logged with the type, hook and object, and the caller goes on.
template <class F> void GuardedHook(Behaviour& behaviour, const char* hook, F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        Log::Exception(std::string(error.what()) + " (in " + behaviour.TypeName() + "." + hook + " of \"" +
                       behaviour.gameObject().name() + "\")");
    }
}

} // namespace engine::detail
