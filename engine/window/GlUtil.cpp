/*
 * Holds the storage for the OpenGL function pointers, fills them from the driver and builds shader
 * programs through them. LoadGlFunctions must succeed before LinkProgram runs, because both the
 * compile and link steps call through these pointers, which start out null. A failure comes back
 * as an exception, after the GL objects made so far have been deleted.
 */
#include "engine/window/GlUtil.h"

#include "engine/window/SdlLibrary.h"

#include <stdexcept>
#include <vector>

namespace engine::window
{

// The leading :: picks the global prototype; without it the name would find the pointer the header
// already declared in this namespace.
#define CRETAVALE_GL_DEFINE(name) decltype(&::name) name = nullptr;
CRETAVALE_GL_FUNCTIONS(CRETAVALE_GL_DEFINE)
#undef CRETAVALE_GL_DEFINE

void LoadGlFunctions()
{
// The test sits inside the assignment, so loading stops at the first null; pointers earlier in the
// list stay filled.
#define CRETAVALE_GL_FIND(name)                                                                                        \
    if (!(name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name))))                                     \
        throw std::runtime_error("the OpenGL driver has no " #name);
    CRETAVALE_GL_FUNCTIONS(CRETAVALE_GL_FIND)
#undef CRETAVALE_GL_FIND
}

namespace
{
GLuint Compile(GLenum kind, const char* source, const std::string& name)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        // The reported length counts the terminating zero. At least one zeroed byte is kept, so
        // log.data() is a valid string even with no log.
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name + " does not compile: " + log.data());
    }
    return shader;
}
} // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& name)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fragment = 0;
    try
    {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    }
    catch (...)
    {
        // Compile deletes only its own shader when it throws, so the finished vertex shader is
        // released here.
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("shader " + name + " does not link: " + log.data());
    }
    return program;
}

} // namespace engine::window
