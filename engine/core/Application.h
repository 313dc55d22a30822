#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <string>

namespace engine
{

struct ApplicationState
{
    std::filesystem::path persistentDataPath;
    std::filesystem::path assetsPath;
    std::string version;
    std::string platform = "LinuxPlayer";
    std::string identifier = "com.quillgames.cretavale";
    int targetFrameRate = -1;
    bool isPlaying = false;
    bool isFocused = true;
    bool isPaused = false;
    bool isQuitting = false;
    bool headless = true;

    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
};

// Static access to the running engine's application state, the way game code expects it.
class Application
{
public:
    static const std::filesystem::path& persistentDataPath();
    static const std::filesystem::path& assetsPath();
    static const std::string& version();
    static const std::string& platform();
    static const std::string& identifier();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isPlaying();
    static bool isFocused();
    static bool isHeadless();
    // Raises the quitting signal and ends the run loop after the current frame.
    static void Quit();

    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();
    static Event<>& quitting();
};

// The default persistent folder: $XDG_DATA_HOME/cretavale, else ~/.local/share/cretavale.
std::filesystem::path DefaultDataFolder();

} // namespace engine
