#pragma once

#include <epoxy/gl.h>
#include <string>

namespace engine::window
{

// The part of the window's drawable (pixels, origin lower-left as GL counts) that shows the game's logical
// screen, and the scale from logical to drawable pixels.
struct GlViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    float scale = 1;
};

// A linked program from two shader sources; throws std::runtime_error with the compiler's log on failure.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

} // namespace engine::window
