#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneChanges.h"

#include <cstring>
#include <ostream>
#include <type_traits>

namespace engine::ui
{

// A public field that layout reads (a rectangle's anchors, a group's spacing, a scaler's mode): it reads as its
// plain value, and a write that changes it marks the scene changed, so the canvases lay out again at their next
// use and only then. Writes of the value it already holds (what a settled layout does) mark nothing.
template <class T> class LayoutValue
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    constexpr LayoutValue() = default;
    constexpr LayoutValue(T value) : value_(value) {}
    constexpr LayoutValue(const LayoutValue&) = default;
    LayoutValue& operator=(const LayoutValue& other)
    {
        Set(other.value_);
        return *this;
    }
    // A template, so that `field = {}` picks the copy above and `padding = {10, 20, 30, 40}` builds a T.
    template <class U = T>
    requires std::is_convertible_v<const U&, T> LayoutValue& operator=(const U& value)
    {
        Set(value);
        return *this;
    }
    constexpr operator T() const { return value_; }
    constexpr T get() const { return value_; }
    constexpr const T* operator->() const { return &value_; }

    template <class U> LayoutValue& operator+=(U delta)
    {
        Set(static_cast<T>(value_ + delta));
        return *this;
    }
    template <class U> LayoutValue& operator-=(U delta)
    {
        Set(static_cast<T>(value_ - delta));
        return *this;
    }
    template <class U> LayoutValue& operator*=(U factor)
    {
        Set(static_cast<T>(value_ * factor));
        return *this;
    }

    friend std::ostream& operator<<(std::ostream& out, const LayoutValue& value) requires
        requires(std::ostream& o, const T& v)
    {
        o << v;
    }
    {
        return out << value.value_;
    }

private:
    void Set(T value)
    {
        // Bit for bit, so that a NaN written again is no change and -0 after 0 is one.
        if (std::memcmp(&value, &value_, sizeof(T)) == 0)
            return;
        value_ = value;
        MarkSceneChanged();
    }

    T value_{};
};

// A Vector2 field that layout reads; its x and y can be written on their own (`rect->sizeDelta.x = 40`).
struct LayoutVector2
{
    LayoutValue<float> x, y;

    constexpr LayoutVector2() = default;
    constexpr LayoutVector2(Vector2 value) : x(value.x), y(value.y) {}
    constexpr LayoutVector2(const LayoutVector2&) = default;
    LayoutVector2& operator=(const LayoutVector2& other)
    {
        x = other.x;
        y = other.y;
        return *this;
    }
    template <class U = Vector2>
    requires std::is_convertible_v<const U&, Vector2> LayoutVector2& operator=(const U& value)
    {
        Vector2 v = value;
        x = v.x;
        y = v.y;
        return *this;
    }
    constexpr operator Vector2() const { return {x.get(), y.get()}; }
    constexpr Vector2 get() const { return {x.get(), y.get()}; }

    constexpr Vector2 operator+(Vector2 other) const { return get() + other; }
    constexpr Vector2 operator-(Vector2 other) const { return get() - other; }
    constexpr Vector2 operator*(float factor) const { return get() * factor; }
    constexpr bool operator==(Vector2 other) const { return get() == other; }
    constexpr bool operator==(const LayoutVector2& other) const { return get() == other.get(); }

    friend std::ostream& operator<<(std::ostream& out, const LayoutVector2& value)
    {
        return out << "(" << value.x << ", " << value.y << ")";
    }
};

} // namespace engine::ui
