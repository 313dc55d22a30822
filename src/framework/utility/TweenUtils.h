#pragma once

#include "engine/anim/Sequence.h"

#include <functional>

namespace engine
{
class Behaviour;
}

namespace Cretavale::Utility
{

class TweenUtils
{
public:
    // Runs `callback`, when set, after `delay` seconds of game time (time scale applies): a sequence of one
    // interval. Keep the sequence to Kill it.
    static engine::Sequence RunAfterDelay(std::function<void()> callback, float delay);
    // The same bound to `owner`: once the owner is destroyed the callback never runs.
    static engine::Sequence RunAfterDelay(std::function<void()> callback, float delay, const engine::Behaviour& owner);
};

} // namespace Cretavale::Utility
