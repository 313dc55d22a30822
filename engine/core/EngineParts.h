#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine
{

namespace detail
{
// Each kind of part gets a slot number the first time it is asked for: a constant of the type, not run state.
size_t NextPartSlot();
template <class T> size_t PartSlot()
{
    static const size_t slot = NextPartSlot();
    return slot;
}
} // namespace detail

// The subsystems an engine owns whose code stands above the engine's core: the event system, the physics and
// render worlds, the canvases, input, the screen, sound, assets, templates, the platform shell. Each is made on
// first use and goes with its engine, after the scenes, newest first (Clear). Finding a made part takes no lock;
// making one takes the parts' lock, so any thread may ask.
class EngineParts
{
public:
    static constexpr size_t MaxParts = 32;

    EngineParts() = default;
    ~EngineParts() { Clear(); }
    EngineParts(const EngineParts&) = delete;
    EngineParts& operator=(const EngineParts&) = delete;

    template <class T> T& Get()
    {
        const size_t slot = detail::PartSlot<T>();
        if (void* made = slot < MaxParts ? slots_[slot].load(std::memory_order_acquire) : nullptr)
            return *static_cast<T*>(made);
        return *static_cast<T*>(Make(slot, [] { return static_cast<void*>(new T()); },
                                     [](void* part) { delete static_cast<T*>(part); }));
    }

    // The part when it was made, else null.
    template <class T> T* Find() const
    {
        const size_t slot = detail::PartSlot<T>();
        return slot < MaxParts ? static_cast<T*>(slots_[slot].load(std::memory_order_acquire)) : nullptr;
    }

    // Destroys the parts, newest first. A part asked for while another goes is made again and goes too.
    void Clear();
    size_t Count() const;

private:
    using Destroy = void (*)(void*);
    void* Make(size_t slot, void* (*make)(), Destroy destroy);

    std::array<std::atomic<void*>, MaxParts> slots_{};
    mutable std::recursive_mutex mutex_;
    std::vector<std::pair<size_t, Destroy>> order_; // guarded by mutex_
};

namespace detail
{
// The running engine's parts; with no engine, the parts of code that runs without one (dropped whenever an
// engine starts or ends, so each stretch without an engine starts afresh too).
EngineParts& PartsOfThisRun();
} // namespace detail

// The running engine's part of type T, made on first use.
template <class T> T& Part() { return detail::PartsOfThisRun().Get<T>(); }

} // namespace engine
