#pragma once

#include "engine/async/Life.h"

#include <coroutine>
#include <cstddef>

namespace engine::detail
{

// Common part of every engine coroutine: what the scheduler and the task states resume. A frame whose life
// has ended is abandoned (destroyed) instead of resumed.
struct PromiseBase
{
    PromiseBase();
    virtual ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    // Destroys the frame without running it further.
    virtual void Abandon() = 0;

    void ResumeOrAbandon()
    {
        if (life && !life->alive)
            Abandon();
        else
            handle.resume();
    }

    std::coroutine_handle<> handle;
    LifePtr life;

    // Suspended coroutines are kept in a process-wide list: they stay reachable (a task waiting for a
    // completion that never comes is not a leak report) and can be counted.
    PromiseBase* prevLive = nullptr;
    PromiseBase* nextLive = nullptr;
};

// How many engine coroutine frames exist right now.
size_t LiveCoroutineCount();

template <class P>
concept EnginePromise = std::is_base_of_v<PromiseBase, P>;

} // namespace engine::detail
