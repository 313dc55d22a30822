#pragma once

#include <string>

namespace engine::window
{

struct WindowOptions
{
    // Window size in screen coordinates; 0 means portrait at 80% of the display's height.
    int width = 0;
    int height = 0;
    // The UI's screen: the game draws at this size, letterboxed into the window.
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    std::string title = "Cretavale";
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Draw through OpenGL 3.3 (the 3D scene under the UI) when the video driver offers it; otherwise, or when
    // false, the UI alone through SDL's 2D renderer (the dummy driver of the window tests has no OpenGL).
    bool openGL = true;
    // Wait for the display's refresh when showing a frame (OpenGL only).
    bool vsync = true;
    // Sound through SDL2_mixer and the system clipboard; off by default so a test window stays silent.
    bool audio = false;
};

} // namespace engine::window
