/*
 * Gives each run its own quit token and records the main thread's executor for posting work back
 * to it. MainThreadInitialize sets up both; until then QuitToken already works, but its source is
 * not tied to any quitting signal.
 */
#include "framework/ThreadingUtility.h"

#include "engine/async/Executor.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <memory>
#include <mutex>

namespace QuillGames
{
namespace
{
// Guards the source only, because tokens are read from any thread; the context and its flag are
// outside the lock.
std::mutex mutex;
engine::CancellationSource& Source()
{
    static engine::CancellationSource source;
    return source;
}
SynchronizationContext mainContext;
bool initialized = false;
// Ties this run's token to this run's engine; replaced (and so unsubscribed) by the next run.
engine::Subscription quitting;
} // namespace

void SynchronizationContext::Post(std::function<void()> action) const { executor_.Post(std::move(action)); }

bool SynchronizationContext::IsCurrent() const { return engine::Executor::IsMainThread(); }

engine::CancellationToken ThreadingUtility::QuitToken()
{
    std::lock_guard lock(mutex);
    return Source().Token();
}

const SynchronizationContext* ThreadingUtility::MainThreadContext() { return initialized ? &mainContext : nullptr; }

void ThreadingUtility::MainThreadInitialize()
{
    engine::CancellationSource fresh;
    {
        // The lock covers just the swap, so a concurrent QuitToken gets either the previous
        // source's token or the new one's.
        std::lock_guard lock(mutex);
        Source() = fresh;
    }
    mainContext = SynchronizationContext(engine::ExecutorHandle::OfThisThread());
    initialized = true;
    // The handler holds this run's own source rather than calling Source(), so it cannot cancel
    // the token of a later run.
    quitting = engine::Application::quitting().Subscribe([fresh]() mutable { fresh.Cancel(); });
}

} // namespace QuillGames
