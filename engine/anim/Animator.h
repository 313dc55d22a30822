#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <map>
#include <string>

namespace engine
{

// A state machine of named triggers on a scene object: each trigger runs the clip registered for it (usually a
// tween of the object's rectangle or transform). Firing a trigger starts its clip at once; a trigger with no
// clip is remembered and does nothing else, as on the device an animator without that transition would.
// `lastTrigger` and `firedCount` let tests and tools see what was asked of it.
class Animator : public Behaviour
{
public:
    using Clip = std::function<void(GameObject& owner)>;

    void AddTrigger(const std::string& trigger, Clip clip);
    bool HasTrigger(const std::string& trigger) const;
    void SetTrigger(const std::string& trigger);

    const std::string& lastTrigger() const { return lastTrigger_; }
    int firedCount(const std::string& trigger) const;

private:
    std::map<std::string, Clip> clips_;
    std::map<std::string, int> fired_;
    std::string lastTrigger_;
};

} // namespace engine
