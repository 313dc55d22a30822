#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{

// Reusable items made by a factory. Get hands out a free item, making a new one when every item is in use;
// Release takes one back. An optional check drops free items that can no longer be used (a destroyed object)
// instead of handing them out; an item the factory makes that fails the check is handed out untracked.
// Items compare with ==. Main thread only.
template <class T> class ObjectPool
{
public:
    using Factory = std::function<T()>;
    using Check = std::function<bool(const T&)>;

    ObjectPool(Factory factory, size_t initialSize, Check usable = nullptr)
        : factory_(std::move(factory)), usable_(std::move(usable))
    {
        free_.reserve(initialSize);
        for (size_t i = 0; i < initialSize; ++i)
        {
            T item = factory_();
            if (!usable_ || usable_(item))
                free_.push_back(std::move(item));
        }
    }

    T Get()
    {
        while (!free_.empty())
        {
            T item = std::move(free_.back());
            free_.pop_back();
            if (usable_ && !usable_(item))
                continue;
            inUse_.push_back(item);
            return item;
        }
        T item = factory_();
        if (!usable_ || usable_(item))
            inUse_.push_back(item);
        return item;
    }

    // False, and nothing changes, for an item that is not out of this pool.
    bool Release(const T& item)
    {
        auto found = std::find(inUse_.begin(), inUse_.end(), item);
        if (found == inUse_.end())
            return false;
        free_.push_back(std::move(*found));
        inUse_.erase(found);
        return true;
    }

    size_t TotalCount() const { return free_.size() + inUse_.size(); }
    size_t InUseCount() const { return inUse_.size(); }
    size_t FreeCount() const { return free_.size(); }
    const std::vector<T>& FreeItems() const { return free_; }

private:
    Factory factory_;
    Check usable_;
    std::vector<T> free_;
    std::vector<T> inUse_;
};

} // namespace engine
