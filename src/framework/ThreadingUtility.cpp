#include "framework/ThreadingUtility.h"

#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <memory>
#include <mutex>

namespace QuillGames
{
namespace
{
std::mutex mutex;
engine::CancellationSource& Source()
{
    static engine::CancellationSource source;
    return source;
}
SynchronizationContext mainContext;
bool initialized = false;
} // namespace

void SynchronizationContext::Post(std::function<void()> action) const
{
    engine::MainThreadDispatcher::Post(std::move(action));
}

bool SynchronizationContext::IsCurrent() const { return engine::MainThreadDispatcher::IsMainThread(); }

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
        std::lock_guard lock(mutex);
        Source() = fresh;
    }
    initialized = true;
    engine::Application::quitting().Subscribe([fresh]() mutable { fresh.Cancel(); });
}

} // namespace QuillGames
