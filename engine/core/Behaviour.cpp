/*
 * Runs a component's lifecycle hooks and owns the list of routines it hosts. Private flags record
 * which hooks have fired, so repeated calls to RunAwake, RunEnable, RunDisable or RunDestroy do
 * nothing extra and enable and disable stay paired. Each flag is set before its hook runs, so a
 * hook that leads back here is not entered twice, and one that throws is not repeated.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedHook.h"
#include "engine/core/SceneChanges.h"
#include "engine/log/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine
{

std::string Demangle(const char* mangled)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The name is copied before the buffer goes. The buffer comes from malloc, hence std::free,
    // which accepts the null left by a failed call; the mangled name is then returned.
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// Needs an owner; StartRoutine tests owner_ before calling it.
const std::string& Behaviour::name() const { return owner_->name(); }

std::string Behaviour::TypeName() const { return Demangle(typeid(*this).name()); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->IsLive() && !pendingDestroy_; }

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    MarkSceneChanged();
    // Before Awake, or on an inactive object, only the flag changes; RunEnable reads it when it is
    // called later.
    if (!owner_ || !owner_->IsLive() || !awoken_)
        return;
    if (enabled)
        RunEnable();
    else
        RunDisable();
}

Routine Behaviour::StartRoutine(Routine routine)
{
    if (!routine.IsValid())
        return routine;
    if (!owner_ || !owner_->IsLive())
    {
        // An inactive host cannot run routines.
        Log::Error("Routine couldn't be started because the game object '" + (owner_ ? name() : std::string()) +
                   "' is inactive!");
        routine.Stop();
        return routine;
    }
    // Finished routines are cleared out only here, so the list stays bounded by what was running
    // plus the new one.
    std::erase_if(routines_, [](const auto& state) { return state->finished; });
    // A routine may have finished before it was handed over, and then there is nothing to host.
    if (!routine.State()->finished)
        routines_.push_back(routine.State());
    return routine;
}

void Behaviour::StopRoutine(const Routine& routine) { routine.Stop(); }

void Behaviour::StopAllRoutines() { StopRoutinesOnly(); }

void Behaviour::StopRoutinesOnly()
{
    for (auto& state : routines_)
        state->life->alive = false;
    routines_.clear();
}

void Behaviour::RunAwake()
{
    if (awoken_)
        return;
    awoken_ = true;
    detail::GuardedHook(*this, "Awake", [this] { Awake(); });
}

void Behaviour::RunEnable()
{
    if (enableFired_ || !enabled_)
        return;
    enableFired_ = true;
    // The engine hears of the behaviour before OnEnable runs, and RunDisable likewise removes it
    // before OnDisable.
    if (auto* engine = Engine::TryCurrent())
        engine->Listen(this);
    detail::GuardedHook(*this, "OnEnable", [this] { OnEnable(); });
}

void Behaviour::RunDisable()
{
    if (!enableFired_)
        return;
    enableFired_ = false;
    if (auto* engine = Engine::TryCurrent())
        engine->Unlisten(this);
    detail::GuardedHook(*this, "OnDisable", [this] { OnDisable(); });
}

void Behaviour::RunDestroy()
{
    if (destroyFired_)
        return;
    destroyFired_ = true;
    // OnDestroy is paired with Awake: a component that never awoke goes without either.
    if (awoken_)
        detail::GuardedHook(*this, "OnDestroy", [this] { OnDestroy(); });
}

void Behaviour::RunStart()
{
    // Unlike the other hooks this has no guard against a second call, so the caller must check
    // HasStarted() first. The flag is already true inside Start.
    started_ = true;
    detail::GuardedHook(*this, "Start", [this] { Start(); });
}

} // namespace engine
