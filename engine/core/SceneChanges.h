#pragma once

#include <atomic>
#include <cstdint>

namespace engine
{

namespace detail
{
inline std::atomic<uint64_t> sceneChanges{1};
}

// Counts the changes that can alter what a walk over the scenes finds: objects made, destroyed, (de)activated,
// reparented or reordered; components added, destroyed, enabled or disabled; and what a subsystem marks on top
// (the UI's layout values). Caches of derived data keep the count they were made at and compare it. Main thread;
// never goes back, so an equal count means nothing changed.
inline uint64_t SceneChangeCount()
{
    return detail::sceneChanges.load(std::memory_order_relaxed);
}
inline void MarkSceneChanged()
{
    detail::sceneChanges.store(detail::sceneChanges.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

} // namespace engine
