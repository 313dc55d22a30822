/*
 * Gives the window's code one typed function pointer per listed SDL2, SDL2_ttf and SDL2_mixer
 * function, and the call that fills them. The three lists are the single source: the declarations
 * below, and the definitions, lookups and clearing in SdlLibrary.cpp, are expansions of the same
 * lists, so adding a name to a list is enough to make it callable. The types come from the SDL
 * headers through decltype, so a pointer cannot drift from its function's signature. Every pointer
 * is null until LoadSdlLibraries() has returned, and a call before that goes through a null
 * pointer.
 */
#pragma once

// SDL2, SDL2_ttf and SDL2_mixer are opened when the first window or sound device opens, not when the process
// starts: a headless run never loads them, nor the eighty-odd system libraries they bring (X11, Wayland, D-Bus,
// PulseAudio, the sound decoders), whose loading and relocation cost a headless start more than its frames do.
//
// Every SDL function the window calls is a pointer of the same name in engine::window, filled by
// LoadSdlLibraries(), so the window's code reads as plain SDL calls (the headers' macros, such as SDL_LoadBMP,
// expand to names that find the pointers too). The game itself does not link SDL: a call that bypasses the
// pointers does not link. Programs that call SDL themselves (the window tests) link it and share the one copy.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

// The caller passes a macro as X, and the list applies it to each name without a separator, so
// that macro has to bring its own semicolon. With CRETAVALE_SDL_FIND, the entry X(SDL_Quit)
// becomes a Find call on the SDL2 handle with the string "SDL_Quit" and the pointer SDL_Quit.
// Names here must be real functions the library exports: SDL_LoadBMP and SDL_SaveBMP are header
// macros, so the list holds what they expand to, SDL_LoadBMP_RW, SDL_SaveBMP_RW and
// SDL_RWFromFile. SDL_GetError also serves TTF_GetError, which is a macro for it.
#define CRETAVALE_SDL_FUNCTIONS(X)                                                                                     \
    X(SDL_BuildAudioCVT)                                                                                               \
    X(SDL_ConvertAudio)                                                                                                \
    X(SDL_ConvertSurfaceFormat)                                                                                        \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                              \
    X(SDL_CreateRenderer)                                                                                              \
    X(SDL_CreateTextureFromSurface)                                                                                    \
    X(SDL_CreateWindow)                                                                                                \
    X(SDL_DestroyRenderer)                                                                                             \
    X(SDL_DestroyTexture)                                                                                              \
    X(SDL_DestroyWindow)                                                                                               \
    X(SDL_FreeSurface)                                                                                                 \
    X(SDL_GL_CreateContext)                                                                                            \
    X(SDL_GL_DeleteContext)                                                                                            \
    X(SDL_GL_GetDrawableSize)                                                                                          \
    X(SDL_GL_GetProcAddress)                                                                                           \
    X(SDL_GL_MakeCurrent)                                                                                              \
    X(SDL_GL_SetAttribute)                                                                                             \
    X(SDL_GL_SetSwapInterval)                                                                                          \
    X(SDL_GL_SwapWindow)                                                                                               \
    X(SDL_GetClipboardText)                                                                                            \
    X(SDL_GetCurrentAudioDriver)                                                                                       \
    X(SDL_GetCurrentVideoDriver)                                                                                       \
    X(SDL_GetDisplayUsableBounds)                                                                                      \
    X(SDL_GetError)                                                                                                    \
    X(SDL_GetMouseState)                                                                                               \
    X(SDL_GetRendererInfo)                                                                                             \
    X(SDL_GetRendererOutputSize)                                                                                       \
    X(SDL_GetTicks64)                                                                                                  \
    X(SDL_GetWindowFlags)                                                                                              \
    X(SDL_GetWindowID)                                                                                                 \
    X(SDL_GetWindowSize)                                                                                               \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_LoadBMP_RW)                                                                                                  \
    X(SDL_PollEvent)                                                                                                   \
    X(SDL_PushEvent)                                                                                                   \
    X(SDL_Quit)                                                                                                        \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_RWFromFile)                                                                                                  \
    X(SDL_RenderClear)                                                                                                 \
    X(SDL_RenderCopyF)                                                                                                 \
    X(SDL_RenderFillRectF)                                                                                             \
    X(SDL_RenderGeometry)                                                                                              \
    X(SDL_RenderGetScale)                                                                                              \
    X(SDL_RenderLogicalToWindow)                                                                                       \
    X(SDL_RenderPresent)                                                                                               \
    X(SDL_RenderReadPixels)                                                                                            \
    X(SDL_RenderSetClipRect)                                                                                           \
    X(SDL_RenderSetLogicalSize)                                                                                        \
    X(SDL_RenderWindowToLogical)                                                                                       \
    X(SDL_SaveBMP_RW)                                                                                                  \
    X(SDL_SetClipboardText)                                                                                            \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_SetRenderDrawBlendMode)                                                                                      \
    X(SDL_SetRenderDrawColor)                                                                                          \
    X(SDL_SetTextureAlphaMod)                                                                                          \
    X(SDL_SetTextureBlendMode)                                                                                         \
    X(SDL_SetTextureColorMod)                                                                                          \
    X(SDL_free)

// These names are looked up in the SDL2_ttf library. A TTF name put into the list above would be
// sought in SDL2 itself, which does not have it, and the whole load would throw. The same happens
// when the installed SDL2_ttf lacks a single one of them, such as TTF_SetFontSize, which the text
// layout uses to switch one open font between pixel sizes. A filled pointer only means that the
// function can be called: TTF_Init still has to succeed before TTF_OpenFont, and fonts have to be
// closed before TTF_Quit.
#define CRETAVALE_SDL_TTF_FUNCTIONS(X)                                                                                 \
    X(TTF_CloseFont)                                                                                                   \
    X(TTF_FontLineSkip)                                                                                                \
    X(TTF_Init)                                                                                                        \
    X(TTF_OpenFont)                                                                                                    \
    X(TTF_Quit)                                                                                                        \
    X(TTF_RenderUTF8_Blended)                                                                                          \
    X(TTF_SetFontSize)                                                                                                 \
    X(TTF_SizeUTF8)

// These names are looked up in SDL2_mixer, which is opened together with the other two, so a
// window with its audio option off still needs that library to be installed. Mix_QuickLoad_RAW
// wraps sample memory that the caller owns and does not copy it, so the bytes must outlive the
// chunk, and Mix_FreeChunk leaves them alone. Mix_SetPostMix registers a callback that runs on the
// audio thread; data it shares with the main thread needs synchronising, as the atomic frame
// counter of SdlAudioBackend is.
#define CRETAVALE_SDL_MIXER_FUNCTIONS(X)                                                                               \
    X(Mix_AllocateChannels)                                                                                            \
    X(Mix_CloseAudio)                                                                                                  \
    X(Mix_FreeChunk)                                                                                                   \
    X(Mix_HaltChannel)                                                                                                 \
    X(Mix_OpenAudio)                                                                                                   \
    X(Mix_PlayChannel)                                                                                                 \
    X(Mix_Playing)                                                                                                     \
    X(Mix_QuerySpec)                                                                                                   \
    X(Mix_QuickLoad_RAW)                                                                                               \
    X(Mix_SetPostMix)                                                                                                  \
    X(Mix_Volume)

namespace engine::window
{

// The type is taken from the global function, ::name, while the variable declared is the one in
// this namespace. Code inside engine::window that writes SDL_Quit() finds the variable first,
// which hides the global function. Because the name found is a variable and not a function, C++
// does no argument-dependent lookup either, so a call such as SDL_DestroyWindow(window_) is not
// drawn back to the global function by its SDL_Window argument. Code outside the namespace still
// sees the plain SDL functions.
#define CRETAVALE_SDL_DECLARE(name) extern decltype(&::name) name;
// Extern makes these declarations only; the one definition of each pointer is in SdlLibrary.cpp,
// and the files that include this header share it. The expansions have to stand inside the
// namespace, since at global scope the same names would clash with SDL's functions. The helper
// macro is undefined after the third list, so it does not reach the files that include this one,
// while the three list macros stay defined because SdlLibrary.cpp expands them again.
CRETAVALE_SDL_FUNCTIONS(CRETAVALE_SDL_DECLARE)
CRETAVALE_SDL_TTF_FUNCTIONS(CRETAVALE_SDL_DECLARE)
CRETAVALE_SDL_MIXER_FUNCTIONS(CRETAVALE_SDL_DECLARE)
#undef CRETAVALE_SDL_DECLARE

// Opens the three libraries and finds every function above; once a process, later calls return at once. Throws
// WindowError naming the library or function it could not find (then nothing is set and a later call tries again).
// Main thread.
void LoadSdlLibraries();

} // namespace engine::window
