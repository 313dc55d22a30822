/*
 * Runs registered callbacks when their shared state is first cancelled. Flag and list change under
 * one mutex, so a callback is either listed in time for Cancel or refused with id 0 and run by
 * Register.
 */
#include "engine/async/Cancellation.h"

#include "engine/log/Log.h"

namespace engine
{
namespace detail
{
void CancellationState::Cancel()
{
    std::vector<std::pair<uint64_t, std::function<void()>>> toRun;
    {
        std::lock_guard lock(mutex);
        if (cancelled.exchange(true, std::memory_order_acq_rel))
            return;
        // Callbacks run after the lock is released, since one that calls Add or Remove would
        // deadlock on this mutex.
        toRun.swap(callbacks);
    }
    for (auto& [id, callback] : toRun)
    {
        try
        {
            callback();
        }
        catch (const std::exception& error)
        {
            Log::Exception(error);
        }
    }
}

uint64_t CancellationState::Add(std::function<void()> callback)
{
    std::lock_guard lock(mutex);
    if (cancelled.load(std::memory_order_acquire))
        return 0;
    // Ids start at 1, keeping 0 for "refused".
    callbacks.emplace_back(++lastId, std::move(callback));
    return lastId;
}

void CancellationState::Remove(uint64_t id)
{
    std::lock_guard lock(mutex);
    std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
}
} // namespace detail

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (!state_)
        return {};
    // Passed as a copy because a refusal still needs it below.
    uint64_t id = state_->Add(callback);
    if (id == 0)
    {
        callback();
        return {};
    }
    return CancellationRegistration(state_, id);
}

} // namespace engine
