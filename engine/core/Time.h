#pragma once

#include <cstdint>

namespace engine
{

struct TimeState
{
    double time = 0;              // scaled game time at the start of the frame
    double deltaTime = 0;         // scaled
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
};

// The running engine's frame time (all zero when no engine runs).
class Time
{
public:
    static double time();
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static double realtimeSinceStartup();
    static int64_t frameCount();
};

} // namespace engine
