/*
 * Holds the storage for the SDL function pointers and fills it from the three shared libraries in
 * one all-or-nothing step. LoadSdlLibraries opens each library, has Find look up every listed name
 * in it, and sets the loaded flag last; an exception on the way nulls every pointer and goes on to
 * the caller. The window's code must run it before its first SDL call, as the pointers start out
 * null.
 */
#include "engine/window/SdlLibrary.h"

#include "engine/window/WindowError.h"

#include <dlfcn.h>
#include <string>

namespace engine::window
{

#define CRETAVALE_SDL_DEFINE(name) decltype(&::name) name = nullptr;
CRETAVALE_SDL_FUNCTIONS(CRETAVALE_SDL_DEFINE)
CRETAVALE_SDL_TTF_FUNCTIONS(CRETAVALE_SDL_DEFINE)
CRETAVALE_SDL_MIXER_FUNCTIONS(CRETAVALE_SDL_DEFINE)
#undef CRETAVALE_SDL_DEFINE

namespace
{
bool loaded = false;

// The library by its run-time name, else by the file the build linked against (a system without the run-time
// link). Opened for good: nothing of SDL is unloaded before the process ends.
void* Open(const char* soname, const char* buildFile)
{
    if (void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL))
        return handle;
    // Read at once, because the next dlopen would overwrite dlerror's text; the message reports
    // why the run-time name failed, not the build file.
    std::string reason = dlerror();
    if (buildFile[0] != '\0')
        if (void* handle = dlopen(buildFile, RTLD_NOW | RTLD_LOCAL))
            return handle;
    throw WindowError("cannot load " + std::string(soname) + " (" + reason + ")");
}

// Function is deduced from the pointer passed in, so the cast gives each symbol the type its
// header declares.
template <class Function> void Find(void* library, const char* libraryName, const char* name, Function& function)
{
    void* symbol = dlsym(library, name);
    if (!symbol)
        throw WindowError(std::string(libraryName) + " has no " + name + " (an SDL older than the build's)");
    function = reinterpret_cast<Function>(symbol);
}

void Clear()
{
#define CRETAVALE_SDL_CLEAR(name) name = nullptr;
    CRETAVALE_SDL_FUNCTIONS(CRETAVALE_SDL_CLEAR)
    CRETAVALE_SDL_TTF_FUNCTIONS(CRETAVALE_SDL_CLEAR)
    CRETAVALE_SDL_MIXER_FUNCTIONS(CRETAVALE_SDL_CLEAR)
#undef CRETAVALE_SDL_CLEAR
}
} // namespace

void LoadSdlLibraries()
{
    if (loaded)
        return;
    try
    {
        void* sdl = Open(CRETAVALE_SDL2_SONAME, CRETAVALE_SDL2_FILE);
        void* ttf = Open(CRETAVALE_SDL2_TTF_SONAME, CRETAVALE_SDL2_TTF_FILE);
        void* mixer = Open(CRETAVALE_SDL2_MIXER_SONAME, CRETAVALE_SDL2_MIXER_FILE);
#define CRETAVALE_SDL_FIND(name) Find(sdl, CRETAVALE_SDL2_SONAME, #name, name);
        CRETAVALE_SDL_FUNCTIONS(CRETAVALE_SDL_FIND)
#undef CRETAVALE_SDL_FIND
#define CRETAVALE_SDL_FIND(name) Find(ttf, CRETAVALE_SDL2_TTF_SONAME, #name, name);
        CRETAVALE_SDL_TTF_FUNCTIONS(CRETAVALE_SDL_FIND)
#undef CRETAVALE_SDL_FIND
#define CRETAVALE_SDL_FIND(name) Find(mixer, CRETAVALE_SDL2_MIXER_SONAME, #name, name);
        CRETAVALE_SDL_MIXER_FUNCTIONS(CRETAVALE_SDL_FIND)
#undef CRETAVALE_SDL_FIND
    }
    catch (...)
    {
        // Find may already have filled part of the pointers.
        Clear();
        throw;
    }
    loaded = true;
}

} // namespace engine::window
