/*
 * Runs the clip stored under a trigger's name inside the call that fires it, after recording the
 * request.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <exception>

namespace engine
{

void Animator::AddTrigger(const std::string& trigger, Clip clip)
{
    // A second clip for the same trigger replaces the first.
    clips_[trigger] = std::move(clip);
}

bool Animator::HasTrigger(const std::string& trigger) const
{
    return clips_.count(trigger) != 0;
}

void Animator::SetTrigger(const std::string& trigger)
{
    lastTrigger_ = trigger;
    ++fired_[trigger];
    auto found = clips_.find(trigger);
    // An empty clip counts as none; calling an empty std::function would throw.
    if (found == clips_.end() || !found->second)
        return;
    try
    {
        found->second(gameObject());
    }
    catch (const std::exception& error)
    {
        Log::Error("The animator clip \"" + trigger + "\" on " + gameObject().name() + " failed: " + error.what());
    }
}

int Animator::firedCount(const std::string& trigger) const
{
    // Uses find because operator[] would insert an entry and cannot be used in a const method.
    auto found = fired_.find(trigger);
    return found == fired_.end() ? 0 : found->second;
}

} // namespace engine
