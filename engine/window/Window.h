#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/window/WindowOptions.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace engine::window
{

class SdlRenderer;
class SdlAudioBackend;
class GlSceneRenderer;
class GlUiRenderer;
struct GlViewport;

// The desktop window: a resizable SDL window that shows the 3D scene (through OpenGL 3.3, every enabled
// camera) and over it the UI at a fixed logical size (portrait 1080x1920 by default), letterboxed into it.
// Without OpenGL (the dummy driver) it shows the UI alone through SDL's 2D renderer. Hooked into the engine's frame: in the input phase it turns the mouse into
// the UI's pointer (mouse = finger), Esc into the back key, focus and minimise into the application's focus
// and pause, and closing into quit; in the render phase it draws every active canvas. Headless runs never
// make one, so they touch no SDL at all.
class Window
{
public:
    // Throws WindowError with a reason a player can act on.
    static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Capture
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels; // ARGB8888, rows top to bottom
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    };
    // Draws the current UI and reads the whole window back (letterbox bands included) at the output's pixel
    // size, without showing it; empty (with a log line) when the window cannot be read.
    Capture CaptureFrame();
    // The same, written as a BMP file of the window's size; false (with a log line) when it cannot be written.
    bool SaveScreenshot(const std::string& path);

    // One SDL event as the input phase would handle it (tests push events through SDL instead).
    void HandleEvent(const SDL_Event& event);

    // The mouse for scripted play: what the player's mouse does at a point of the UI's screen (pixels, origin
    // lower-left), turned into window pixels (through the letterbox, the inverse of the mouse's own mapping) and
    // queued in SDL's queue, so the next input phase takes it from there as it takes a real mouse's. False where
    // no mouse could click: outside the game's picture in the window.
    enum class MouseAction
    {
        Move,
        Press,   // the left button
        Release, // the left button
    };
    bool QueueMouse(MouseAction action, Vector2 uiPoint);
    // The window's close button, queued the same way.
    void QueueClose();
    // The window pixel that shows a point of the UI's screen; none outside the game's picture.
    std::optional<SDL_Point> ToWindow(Vector2 uiPoint) const;

    bool HasFont() const { return font_ != nullptr; }
    // The mixer when the window plays sound (WindowOptions::audio) and a device could be opened.
    SdlAudioBackend* Audio() const { return audio_.get(); }
    // Whether it draws through OpenGL (and so shows the 3D scene).
    bool UsesOpenGL() const { return glContext_ != nullptr; }
    // The 3D drawing (null without OpenGL), for its figures.
    const GlSceneRenderer* SceneRenderer() const { return scene_.get(); }
    // Draws and shows one frame now (the render phase does this every frame).
    void RenderFrame();
    const std::string& VideoDriver() const { return driver_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Window(Engine& engine, const WindowOptions& options);
    void Create();
    void ProcessEvents();
    void Draw();
    void Present();
    void Destroy();
    bool CreateOpenGL();
    GlViewport GameArea() const;
    Vector2 ToUi(int x, int y) const;

    Engine& engine_;
    WindowOptions options_;
    std::string driver_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* font_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::shared_ptr<SdlAudioBackend> audio_;
    SDL_GLContext glContext_ = nullptr;
    std::unique_ptr<GlSceneRenderer> scene_;
    std::unique_ptr<GlUiRenderer> glUi_;
    bool warnedNo3d_ = false;
    Subscription inputHook_;
    Subscription renderHook_;
    bool videoStarted_ = false;
    bool ttfStarted_ = false;
    bool mouseDown_ = false;
};

} // namespace engine::window
