/*
 * Sets up the window code's access to OpenGL: one list of function names, a pointer declared for
 * each, and the loader that fills them. Code in engine::window then calls GL by the usual names,
 * since unqualified lookup finds the namespace's pointer before the global prototype. The order is
 * fixed: a current context, then LoadGlFunctions, then any GL call or LinkProgram. GlViewport is a
 * plain value passed beside this, telling a renderer such as GlUiRenderer where on the drawable
 * the game's picture lies.
 */
#pragma once

// OpenGL is reached through pointers of our own, one per function the window calls, filled from the driver once
// the window's context exists (SDL_GL_GetProcAddress, through the SDL the window opens itself). The game links no
// GL library or loader, so a headless run maps and relocates none. The prototypes below only name the pointers'
// types: nothing calls them, so nothing links against them.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <string>

// The list is expanded three times with a different X: to declare the pointers below, to define
// them in the source file, and to look each one up by its spelling. A GL function the window
// starts to call therefore needs one new entry here and nothing else. Each entry is also a demand
// on the driver, as loading throws when a lookup returns null, so a name that is no longer called
// is better removed. Do not put a // comment inside the list: the backslashes join the lines
// first, and the comment would swallow every entry after it.
#define CRETAVALE_GL_FUNCTIONS(X)                                                                                      \
    X(glActiveTexture)                                                                                                 \
    X(glAttachShader)                                                                                                  \
    X(glBindBuffer)                                                                                                    \
    X(glBindTexture)                                                                                                   \
    X(glBindVertexArray)                                                                                               \
    X(glBlendFuncSeparate)                                                                                             \
    X(glBufferData)                                                                                                    \
    X(glClear)                                                                                                         \
    X(glClearColor)                                                                                                    \
    X(glCompileShader)                                                                                                 \
    X(glCreateProgram)                                                                                                 \
    X(glCreateShader)                                                                                                  \
    X(glCullFace)                                                                                                      \
    X(glDeleteBuffers)                                                                                                 \
    X(glDeleteProgram)                                                                                                 \
    X(glDeleteShader)                                                                                                  \
    X(glDeleteTextures)                                                                                                \
    X(glDeleteVertexArrays)                                                                                            \
    X(glDepthFunc)                                                                                                     \
    X(glDepthMask)                                                                                                     \
    X(glDisable)                                                                                                       \
    X(glDrawArrays)                                                                                                    \
    X(glDrawArraysInstanced)                                                                                           \
    X(glDrawElementsInstanced)                                                                                         \
    X(glEnable)                                                                                                        \
    X(glEnableVertexAttribArray)                                                                                       \
    X(glFrontFace)                                                                                                     \
    X(glGenBuffers)                                                                                                    \
    X(glGenTextures)                                                                                                   \
    X(glGenVertexArrays)                                                                                               \
    X(glGetProgramInfoLog)                                                                                             \
    X(glGetProgramiv)                                                                                                  \
    X(glGetShaderInfoLog)                                                                                              \
    X(glGetShaderiv)                                                                                                   \
    X(glGetString)                                                                                                     \
    X(glGetUniformLocation)                                                                                            \
    X(glLinkProgram)                                                                                                   \
    X(glPixelStorei)                                                                                                   \
    X(glReadBuffer)                                                                                                    \
    X(glReadPixels)                                                                                                    \
    X(glScissor)                                                                                                       \
    X(glShaderSource)                                                                                                  \
    X(glTexImage2D)                                                                                                    \
    X(glTexParameteri)                                                                                                 \
    X(glUniform1i)                                                                                                     \
    X(glUniform2f)                                                                                                     \
    X(glUniform3f)                                                                                                     \
    X(glUniformMatrix4fv)                                                                                              \
    X(glUseProgram)                                                                                                    \
    X(glVertexAttribDivisor)                                                                                           \
    X(glVertexAttribPointer)                                                                                           \
    X(glViewport)

namespace engine::window
{

// For glClear this gives "extern decltype(&::glClear) glClear;", a pointer with the exact
// signature and calling convention of the prototype. The & and decltype use only the type, so no
// reference to the GL library's symbol is left for the linker. Code outside engine::window that
// writes plain glClear gets the global prototype instead, and such a call would need a GL library
// at link time.
#define CRETAVALE_GL_DECLARE(name) extern decltype(&::name) name;
// These are one set of pointers for the whole program, not one per context. They are null until
// LoadGlFunctions has run, and calling through a null pointer is undefined behavior, so no GL call
// belongs in a static initializer.
CRETAVALE_GL_FUNCTIONS(CRETAVALE_GL_DECLARE)
#undef CRETAVALE_GL_DECLARE

// Finds every function above in the current context. Throws std::runtime_error naming the first one the driver
// does not have. Main thread, with the context current.
void LoadGlFunctions();

// The part of the window's drawable (pixels, origin lower-left as GL counts) that shows the game's logical
// screen, and the scale from logical to drawable pixels.
struct GlViewport
{
    // Lower-left corner of the area in the drawable. Because y grows upwards, a row counted from
    // the top has to be flipped: with y = 100 and height = 400, the row 50 pixels below the area's
    // top edge is at 100 + 400 - 50 = 450.
    int x = 0;
    int y = 0;
    // Size of the area in drawable pixels, in the units glViewport and glScissor take. It can be
    // smaller than the drawable, which leaves borders around the picture.
    int width = 0;
    int height = 0;
    // Size of the same area in the game's own logical pixels. It is zero until someone fills it
    // in, so code that divides by it needs a filled viewport first.
    int logicalWidth = 0;
    int logicalHeight = 0;
    // Drawable pixels per logical pixel: at scale 2, a point 10 logical pixels from the left edge
    // lies at x + 20. It starts at 1, not 0, so that multiplying or dividing by it changes nothing
    // before a real value is set.
    float scale = 1;
};

// A linked program from two shader sources; throws std::runtime_error with the compiler's log on failure.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

} // namespace engine::window
