#pragma once

#include <functional>
#include <memory>

namespace QuillGames
{

class ITimer
{
public:
    virtual ~ITimer() = default;
    virtual bool IsActive() const = 0;
    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual void Stop() = 0;
};

class ITimerFactory
{
public:
    virtual ~ITimerFactory() = default;
    // A stopped stop-watch with the period and endless repetitions; nothing runs until Start.
    virtual std::shared_ptr<ITimer> CreateTimer(float timeInSeconds, std::function<void()> callback) = 0;
};

} // namespace QuillGames
