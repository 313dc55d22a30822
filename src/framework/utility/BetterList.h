/*
 * Owns one heap array whose first size_ slots are in use, and grows it by moving the elements into
 * a larger one. Adding, inserting, trimming and ToArray can replace that array, which ends the
 * life of references, pointers and iterators taken before. T must be default constructible, as the
 * spare slots hold real T objects. Since a unique_ptr owns the array, a list can be moved but not
 * copied.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Cretavale::Utility
{

// A growable array list: capacity 32, then doubling. Indexing is not checked beyond the buffer.
template <class T> class BetterList
{
public:
    T& operator[](size_t index) { return buffer_[index]; }
    const T& operator[](size_t index) const { return buffer_[index]; }
    size_t size() const { return size_; }
    size_t Capacity() const { return capacity_; }

    // The item comes by value, so list.Add(list[0]) copies the element before Grow can free the
    // array it sits in.
    void Add(T item)
    {
        if (size_ == capacity_)
            Grow();
        buffer_[size_++] = std::move(item);
    }

    // Inside 0..size-1 the rest moves up; any other index appends.
    void Insert(size_t index, T item)
    {
        if (size_ == capacity_)
            Grow();
        if (index < size_)
        {
            // Runs from the back so that no element is overwritten before it has moved: with {a,
            // b, c} and index 1, c goes to slot 3, then b to slot 2, and slot 1 is free for the
            // item.
            for (size_t i = size_; i > index; --i)
                buffer_[i] = std::move(buffer_[i - 1]);
            buffer_[index] = std::move(item);
            ++size_;
        }
        else
            buffer_[size_++] = std::move(item);
    }

    bool Remove(const T& item)
    {
        for (size_t i = 0; i < size_; ++i)
        {
            if (buffer_[i] == item)
            {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    void RemoveAt(size_t index)
    {
        if (index >= size_)
            return;
        for (size_t i = index; i + 1 < size_; ++i)
            buffer_[i] = std::move(buffer_[i + 1]);
        // The vacated last slot is reset so that it does not hold on to the old element's
        // resources.
        buffer_[--size_] = T{};
    }

    T Pop()
    {
        if (size_ == 0)
            return T{};
        T last = std::move(buffer_[--size_]);
        buffer_[size_] = T{};
        return last;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    std::ptrdiff_t IndexOf(const T& item) const
    {
        for (size_t i = 0; i < size_; ++i)
            if (buffer_[i] == item)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    // Keeps the array; the old elements live on in it until they are overwritten or the array is
    // replaced or released.
    void Clear() { size_ = 0; }
    void Release()
    {
        size_ = 0;
        buffer_.reset();
        capacity_ = 0;
    }
    void Trim()
    {
        if (size_ == 0)
        {
            Release();
            return;
        }
        if (size_ < capacity_)
            Reallocate(size_);
    }

    // Trims, then returns a copy of the elements in use (a copy, so the list cannot be changed through it).
    std::vector<T> ToArray()
    {
        Trim();
        std::vector<T> items;
        items.reserve(size_);
        for (size_t i = 0; i < size_; ++i)
            items.push_back(buffer_[i]);
        return items;
    }

    // Stable bubble sort: a pair swaps when the comparer returns above 0.
    void Sort(const std::function<int(const T&, const T&)>& comparer)
    {
        // `start` lets a pass skip the front that is already in order. It stops just before the
        // first swap, because the element moved down there may have to go further. With {1, 2, 3,
        // 5, 4} the first pass leaves it at 1, so the second begins with the pair (2, 3).
        size_t start = 0;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (size_t i = start; i + 1 < size_; ++i)
            {
                if (comparer(buffer_[i], buffer_[i + 1]) > 0)
                {
                    std::swap(buffer_[i], buffer_[i + 1]);
                    changed = true;
                }
                else if (!changed)
                    start = i == 0 ? 0 : i - 1;
            }
        }
    }

    const T* begin() const { return buffer_.get(); }
    const T* end() const { return buffer_.get() + size_; }
    T* begin() { return buffer_.get(); }
    T* end() { return buffer_.get() + size_; }

private:
    // The floor of 32 also holds after a Trim: a full list of 5 grows to 32, a full list of 40 to
    // 80.
    void Grow() { Reallocate(buffer_ ? std::max<size_t>(capacity_ * 2, 32) : 32); }
    void Reallocate(size_t capacity)
    {
        auto fresh = std::make_unique<T[]>(capacity);
        for (size_t i = 0; i < size_; ++i)
            fresh[i] = std::move(buffer_[i]);
        buffer_ = std::move(fresh);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> buffer_;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

} // namespace Cretavale::Utility
