#pragma once

#include "engine/async/Life.h"

#include <coroutine>
#include <cstddef>
#include <type_traits>

// Debug builds count coroutine frames so tests can see that a frame was freed; release builds keep no books.
#if !defined(NDEBUG) && !defined(CRETAVALE_COUNT_FRAMES)
#define CRETAVALE_COUNT_FRAMES 1
#endif

namespace engine::detail
{

#if CRETAVALE_COUNT_FRAMES
void CountFrame(int delta);
#endif

// Common part of every engine coroutine: what the scheduler and the task states resume. A frame whose life
// has ended is abandoned (destroyed) instead of resumed. A suspended frame is owned by what it waits on (a
// scheduler queue, a task's list of waiters, the executor's queue); nothing else keeps it.
struct PromiseBase
{
#if CRETAVALE_COUNT_FRAMES
    PromiseBase()
    {
        CountFrame(1);
    }
    virtual ~PromiseBase()
    {
        CountFrame(-1);
    }
#else
    PromiseBase() = default;
    virtual ~PromiseBase() = default;
#endif
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    // Destroys the frame without running it further; a task completes as cancelled.
    virtual void Abandon() = 0;

    void ResumeOrAbandon()
    {
        if (life && !life->alive)
            Abandon();
        else
            handle.resume();
    }

    // Called with each argument of the coroutine in order (the object of a member coroutine first; a lambda's
    // closure, which has no life, first for a lambda): the frame is bound to the first object with a life, given
    // as the object itself or as a pointer to it. A coroutine handed such an object never runs on after it.
    template <class Arg> void BindToOwner(Arg& arg)
    {
        using Owner = std::remove_cv_t<Arg>;
        if (life)
            return;
        if constexpr (HasLife<Owner>)
            life = arg.Life();
        else if constexpr (std::is_pointer_v<Owner> && HasLife<std::remove_cv_t<std::remove_pointer_t<Owner>>>)
        {
            if (arg)
                life = arg->Life();
        }
    }

    std::coroutine_handle<> handle;
    LifePtr life;
};

#if CRETAVALE_COUNT_FRAMES
// How many engine coroutine frames exist right now (debug builds).
size_t LiveCoroutineCount();
#endif

template <class P>
concept EnginePromise = std::is_base_of_v<PromiseBase, P>;

} // namespace engine::detail
