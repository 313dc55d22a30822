/*
 * Hands out slot numbers, and makes and destroys an engine's parts under a recursive lock, so a
 * part's constructor or destructor may ask for other parts.
 */
#include "engine/core/EngineParts.h"

#include <stdexcept>
#include <string>

namespace engine
{

size_t detail::NextPartSlot()
{
    static std::atomic<size_t> next{0};
    return next++;
}

void* EngineParts::Make(size_t slot, void* (*make)(), Destroy destroy)
{
    if (slot >= MaxParts)
        throw std::logic_error("More than " + std::to_string(MaxParts) + " kinds of engine part");
    std::lock_guard lock(mutex_);
    if (void* made = slots_[slot].load(std::memory_order_acquire))
        return made; // another thread made it first
    void* part = make();
    order_.emplace_back(slot, destroy);
    // The release store pairs with the acquire load in Get, so a lock-free reader sees a fully
    // built part.
    slots_[slot].store(part, std::memory_order_release);
    return part;
}

void EngineParts::Clear()
{
    std::lock_guard lock(mutex_);
    while (!order_.empty())
    {
        auto [slot, destroy] = order_.back();
        order_.pop_back();
        // The slot is emptied before the part is destroyed, so a lookup during its destruction
        // does not find it.
        void* part = slots_[slot].exchange(nullptr, std::memory_order_acq_rel);
        if (part)
            destroy(part);
    }
}

size_t EngineParts::Count() const
{
    std::lock_guard lock(mutex_);
    return order_.size();
}

} // namespace engine
