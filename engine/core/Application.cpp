/*
 * Forwards static calls to the state of the current engine, looked up anew on each call, so
 * nothing is cached here. The references handed out point into that engine's state and must not
 * outlive it. DefaultDataFolder stands apart: it needs no engine and reads only the environment
 * and the working directory.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

#include <cstdlib>

namespace engine
{
namespace
{
ApplicationState& State() { return Engine::Current().App(); }
} // namespace

const std::filesystem::path& Application::persistentDataPath() { return State().persistentDataPath; }
const std::filesystem::path& Application::assetsPath() { return State().assetsPath; }
const std::string& Application::version() { return State().version; }
const std::string& Application::platform() { return State().platform; }
const std::string& Application::identifier() { return State().identifier; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::isPlaying()
{
    // Uses TryCurrent so the question can be asked with no engine running, which answers false. It
    // also turns false as soon as quitting begins, even while the isPlaying flag is still set.
    auto* engine = Engine::TryCurrent();
    return engine && engine->App().isPlaying && !engine->App().isQuitting;
}
bool Application::isFocused() { return State().isFocused; }
bool Application::isHeadless() { return State().headless; }
void Application::Quit() { Engine::Current().Quit(); }
Event<bool>& Application::focusChanged() { return State().focusChanged; }
Event<bool>& Application::pauseChanged() { return State().pauseChanged; }
Event<>& Application::quitting() { return State().quitting; }

std::filesystem::path DefaultDataFolder()
{
    // Relative XDG paths are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "cretavale";
    // An empty HOME is treated like an unset one, since it would otherwise produce a path relative
    // to the working directory.
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::filesystem::path(home) / ".local" / "share" / "cretavale";
    return std::filesystem::current_path() / "cretavale-data";
}

} // namespace engine
