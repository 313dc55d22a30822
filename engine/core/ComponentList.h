#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

// A list of live components that removes in constant time (the order is not kept). T keeps its own index in
// a `size_t listIndex_` that the list may write (befriend ComponentList<T>).
template <class T> class ComponentList
{
public:
    void Add(T* item)
    {
        if (item->listIndex_ != kNone)
            return;
        item->listIndex_ = items_.size();
        items_.push_back(item);
        ++version_;
    }
    void Remove(T* item)
    {
        size_t index = item->listIndex_;
        if (index == kNone || index >= items_.size() || items_[index] != item)
            return;
        items_[index] = items_.back();
        items_[index]->listIndex_ = index;
        items_.pop_back();
        item->listIndex_ = kNone;
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    // Changes on every add and removal.
    uint64_t version() const { return version_; }

    static constexpr size_t kNone = static_cast<size_t>(-1);

private:
    std::vector<T*> items_;
    uint64_t version_ = 0;
};

} // namespace engine
