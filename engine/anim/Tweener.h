#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <cmath>
#include <functional>
#include <memory>

namespace engine
{

// How a tweened type blends; specialise it to tween another type.
template <class T> struct TweenValue;

template <> struct TweenValue<float>
{
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Snap(float v) { return std::round(v); }
};

template <> struct TweenValue<int>
{
    static int Lerp(int a, int b, float t)
    {
        return static_cast<int>(std::lround(a + static_cast<double>(b - a) * static_cast<double>(t)));
    }
    static int Add(int a, int b) { return a + b; }
    static int Snap(int v) { return v; }
};

template <> struct TweenValue<Vector2>
{
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
};

template <> struct TweenValue<Vector3>
{
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};

template <> struct TweenValue<Color>
{
    static Color Lerp(Color a, Color b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Snap(Color v) { return v; }
};

// Rotations take the shorter arc; relative means "then turn by".
template <> struct TweenValue<Quaternion>
{
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
    static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
    static Quaternion Snap(Quaternion v) { return v; }
};

namespace detail
{
template <class T> struct TweenerCore final : TweenCore
{
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endInput{};
    T startValue{};
    T endValue{};
    bool relative = false;
    bool fixedStart = false; // From: the start was set when the tween was made
    bool snapping = false;

    void Startup() override
    {
        if (fixedStart)
            return;
        startValue = getter();
        endValue = relative ? TweenValue<T>::Add(startValue, endInput) : endInput;
    }

    void Render(double position, int loop) override
    {
        double progress = duration > 0 ? position / duration : 1.0;
        if (loopType == LoopType::Yoyo && loop % 2 == 1)
            progress = 1.0 - progress;
        T value = TweenValue<T>::Lerp(startValue, endValue, EvaluateEase(ease, static_cast<float>(progress)));
        setter(snapping ? TweenValue<T>::Snap(value) : value);
    }
};
} // namespace detail

// A tween of one value through a getter and a setter (Tweens::To and the transform shortcuts make them).
template <class T> class Tweener : public EasedTweenSettings<Tweener<T>>
{
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<detail::TweenerCore<T>> core) : EasedTweenSettings<Tweener<T>>(std::move(core)) {}

    // The end value counts from the start value (for rotations: turns further by it).
    Tweener& SetRelative(bool relative = true)
    {
        if (auto* core = Typed(); core && !core->started && !core->fixedStart)
            core->relative = relative;
        return *this;
    }
    // Rounds every value to whole numbers.
    Tweener& SetSnapping(bool snapping = true)
    {
        if (auto* core = Typed())
            core->snapping = snapping;
        return *this;
    }
    // Plays from the end value back to the value it has now, jumping to the end value at once.
    Tweener& From()
    {
        auto* core = Typed();
        if (!core || core->started || core->fixedStart)
            return *this;
        T now = core->getter();
        T from = core->relative ? TweenValue<T>::Add(now, core->endInput) : core->endInput;
        return Start(*core, from, now);
    }
    // Plays from `from` to the end value, jumping to `from` at once.
    Tweener& From(T from)
    {
        auto* core = Typed();
        if (!core || core->started || core->fixedStart)
            return *this;
        T end = core->relative ? TweenValue<T>::Add(from, core->endInput) : core->endInput;
        return Start(*core, from, end);
    }

private:
    detail::TweenerCore<T>* Typed() const { return static_cast<detail::TweenerCore<T>*>(this->core_.get()); }

    Tweener& Start(detail::TweenerCore<T>& core, T from, T end)
    {
        core.fixedStart = true;
        core.startValue = from;
        core.endValue = end;
        core.setter(from);
        return *this;
    }
};

} // namespace engine
