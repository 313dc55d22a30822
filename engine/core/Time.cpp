/*
 * Serves frame time from the running engine's TimeState, so nothing is stored here; with no engine
 * the getters read a default TimeState, whose timeScale is 1.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine
{
namespace
{
const TimeState& State()
{
    static const TimeState none;
    auto* engine = Engine::TryCurrent();
    return engine ? engine->TimeData() : none;
}
} // namespace

double Time::time() { return State().time; }
double Time::deltaTime() { return State().deltaTime; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::timeScale() { return State().timeScale; }
double Time::realtimeSinceStartup() { return State().realtimeSinceStartup; }
int64_t Time::frameCount() { return State().frameCount; }

void Time::SetTimeScale(double scale)
{
    // A negative scale is stored as 0, and without an engine the call is dropped.
    if (auto* engine = Engine::TryCurrent())
        engine->TimeData().timeScale = scale < 0 ? 0 : scale;
}

} // namespace engine
