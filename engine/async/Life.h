#pragma once

#include <concepts>
#include <memory>

namespace engine
{

// Shared "still there?" flag of an object that runs coroutines (a behaviour, a routine, a service); main thread
// only. A coroutine bound to a life is abandoned at its next resumption once the life has ended: its frame is
// freed without running further and its task completes as cancelled.
struct Life
{
    bool alive = true;
};

using LifePtr = std::shared_ptr<Life>;

// An object with a life: a member coroutine of such a class is bound to it without a hand-written line (the
// object is the first argument its promise sees). Any coroutine is bound to the first of its arguments that is
// such an object or a pointer to one.
template <class T>
concept HasLife = requires(const T& owner)
{
    {
        owner.Life()
        } -> std::convertible_to<LifePtr>;
};

// Owns a life and ends it when it goes. A service holds one as its LAST member, so the life ends before the other
// members (sources, tasks, sub-services) are destroyed, and exposes it as `Life()`. A destructor body that completes
// its own sources calls End() first.
class LifeOwner
{
public:
    LifeOwner() : life_(std::make_shared<engine::Life>()) {}
    ~LifeOwner() { life_->alive = false; }
    LifeOwner(const LifeOwner&) = delete;
    LifeOwner& operator=(const LifeOwner&) = delete;

    const LifePtr& Life() const { return life_; }
    bool Alive() const { return life_->alive; }
    void End() { life_->alive = false; }

private:
    LifePtr life_;
};

} // namespace engine
