#include "engine/window/Window.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/drawing/CanvasDrawer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/window/SdlRenderer.h"
#include "engine/window/WindowError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine::window
{
namespace
{
constexpr const char* Channel = "window";
constexpr float kWheelStep = 60; // design pixels per wheel notch

bool DriverAskedFor(const char* driver)
{
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && driver && std::strstr(wanted, driver) != nullptr;
}

KeyCode KeyFor(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F12:
        return KeyCode::F12;
    default:
        return KeyCode::None;
    }
}
} // namespace

Window::Window(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& options)
{
    std::unique_ptr<Window> window(new Window(engine, options));
    try
    {
        window->Create();
    }
    catch (...)
    {
        window->Destroy();
        throw;
    }
    return window;
}

void Window::Create()
{
    if (options_.logicalWidth <= 0 || options_.logicalHeight <= 0)
        throw WindowError("the logical size must be positive");
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    // One pointer: touches arrive as the mouse, the mouse does not pretend to be a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver ? driver : "";
    // Without a display SDL quietly falls back to an invisible window; a player would see nothing.
    if ((driver_ == "offscreen" || driver_ == "dummy") && !DriverAskedFor(driver_.c_str()))
        throw WindowError("there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");

    int width = options_.width, height = options_.height;
    if (width <= 0 || height <= 0)
    {
        SDL_Rect usable{0, 0, 0, 0};
        int displayHeight = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : 1080;
        height = std::max(240, displayHeight * 8 / 10);
        width = std::max(135, height * options_.logicalWidth / options_.logicalHeight);
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_)
        throw WindowError(std::string("cannot open the window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        throw WindowError(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RenderSetLogicalSize(renderer_, options_.logicalWidth, options_.logicalHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    if (TTF_Init() == 0)
    {
        ttfStarted_ = true;
        font_ = TTF_OpenFont(options_.fontPath.c_str(), 32);
    }
    if (!font_)
        Log::Warning("No font at " + options_.fontPath + " (" + TTF_GetError() +
                         "); texts are not drawn. Install fonts-dejavu-core.",
                     Channel);
    drawer_ = std::make_unique<SdlRenderer>(renderer_, font_, AssetPaths::Root());

    ui::Screen::SetSize(options_.logicalWidth, options_.logicalHeight);
    inputHook_ = engine_.InputPhase().Subscribe([this] { ProcessEvents(); });
    renderHook_ = engine_.RenderPhase().Subscribe([this] {
        Draw();
        Present();
    });
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " on " + driver_ + ", renderer " +
                  (info.name ? info.name : "?") + ", showing " + std::to_string(options_.logicalWidth) + "x" +
                  std::to_string(options_.logicalHeight),
              Channel);
}

Window::~Window() { Destroy(); }

void Window::Destroy()
{
    if (inputHook_)
        engine_.InputPhase().Unsubscribe(inputHook_);
    if (renderHook_)
        engine_.RenderPhase().Unsubscribe(renderHook_);
    inputHook_ = renderHook_ = 0;
    drawer_.reset();
    if (font_)
        TTF_CloseFont(font_);
    font_ = nullptr;
    if (ttfStarted_)
        TTF_Quit();
    ttfStarted_ = false;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
    videoStarted_ = false;
}

void Window::ProcessEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

void Window::HandleEvent(const SDL_Event& event)
{
    auto& events = ui::EventSystem::Current();
    // Mouse positions are in logical pixels (the renderer converts them), y down; the UI is y up.
    auto toUi = [this](int x, int y) {
        return Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(options_.logicalHeight - y) - 0.5f};
    };
    switch (event.type)
    {
    case SDL_QUIT:
        engine_.Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_)
            {
                events.PointerCancel(0);
                mouseDown_ = false;
            }
            engine_.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine_.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            engine_.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine_.Quit();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            mouseDown_ = true;
            events.PointerDown(0, toUi(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_)
        {
            mouseDown_ = false;
            events.PointerUp(0, toUi(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        events.PointerMove(0, toUi(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float logicalX = 0, logicalY = 0;
        SDL_RenderWindowToLogical(renderer_, x, y, &logicalX, &logicalY);
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events.Scroll(toUi(static_cast<int>(logicalX), static_cast<int>(logicalY)),
                      {event.wheel.preciseX * kWheelStep * flip, event.wheel.preciseY * kWheelStep * flip});
        break;
    }
    case SDL_KEYDOWN:
        if (!event.key.repeat)
            Input::PressKey(KeyFor(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        Input::ReleaseKey(KeyFor(event.key.keysym.sym));
        break;
    default:
        break;
    }
}

void Window::Draw()
{
    // The letterbox bands stay black; the game's area gets a dark backdrop under the canvases.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer_->BeginFrame(options_.logicalWidth, options_.logicalHeight);
    drawer_->FillRect({0, 0, static_cast<float>(options_.logicalWidth), static_cast<float>(options_.logicalHeight)},
                      {0.08f, 0.09f, 0.11f, 1});
    ui::CanvasDrawer::DrawAll(*drawer_);
    drawer_->EndFrame();
}

void Window::Present() { SDL_RenderPresent(renderer_); }

Window::Capture Window::CaptureFrame()
{
    Draw();
    Capture capture;
    // The whole window at the output's pixel size, letterbox bands included. SDL reads only inside the viewport,
    // which the logical size shrinks to the game's area and rounds its own way (at 1x1 to nothing); lifting the
    // logical size for the read makes the rectangle SDL fills exactly the buffer. The drawn frame stays.
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
    {
        Log::Error(std::string("Cannot read the window's size: ") + SDL_GetError(), Channel);
        return capture;
    }
    capture.width = width;
    capture.height = height;
    capture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_Rect whole{0, 0, width, height};
    int read = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, capture.pixels.data(), width * 4);
    SDL_RenderSetLogicalSize(renderer_, options_.logicalWidth, options_.logicalHeight);
    if (read != 0)
    {
        Log::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError(), Channel);
        capture.pixels.assign(capture.pixels.size(), 0);
    }
    return capture;
}

bool Window::SaveScreenshot(const std::string& path)
{
    Capture capture = CaptureFrame();
    if (capture.pixels.empty())
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(capture.pixels.data(), capture.width, capture.height,
                                                              32, capture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
    {
        Log::Error(std::string("Cannot make the screenshot: ") + SDL_GetError(), Channel);
        return false;
    }
    bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    if (!saved)
        Log::Error("Cannot write the screenshot " + path + ": " + SDL_GetError(), Channel);
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace engine::window
