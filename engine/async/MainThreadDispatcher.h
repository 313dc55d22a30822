#pragma once

#include <functional>

namespace engine
{
namespace detail
{
struct PromiseBase;
}

// The main thread's inbox: any thread may post, the engine runs everything posted once per frame, in order.
class MainThreadDispatcher
{
public:
    static void Post(std::function<void()> action);
    static bool IsMainThread();
    // The engine claims the thread that creates it.
    static void SetMainThread();
    static void ClearMainThread();

    // Engine side: runs what was posted before this call; returns how many items ran.
    static size_t Drain();
    static size_t PendingCount();
    static void Clear();

    static void PostResume(detail::PromiseBase* promise);
};

} // namespace engine
