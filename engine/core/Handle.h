#pragma once

#include <memory>

namespace engine
{

// A weak reference to a scene object or component: reads as empty once the engine has destroyed it.
template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(T* object)
    {
        if (object)
            ptr_ = std::static_pointer_cast<T>(object->shared_from_this());
    }

    T* Get() const
    {
        auto strong = ptr_.lock();
        if (!strong || strong->IsDestroyed())
            return nullptr;
        return strong.get();
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

template <class T> Handle<T> MakeHandle(T* object) { return Handle<T>(object); }

} // namespace engine
