/*
 * Opens the player's window and ties it to the engine: SDL events become Input and UI pointer
 * calls in the input phase, and each render phase draws the canvases, over the 3D scene under
 * OpenGL, and shows them. Create sets up either an OpenGL context or an SDL 2D renderer, never
 * both, and later code picks its path by testing which one exists. Mouse positions go through
 * ToUi, and ToWindow is its inverse for queued events. Draw only fills the back buffer;
 * RenderFrame presents it, while CaptureFrame reads it back. Destroy undoes Create in dependency
 * order and also serves a Create that failed midway.
 */
#include "engine/window/Window.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformShell.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/drawing/CanvasDrawer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/window/GlSceneRenderer.h"
#include "engine/window/GlUiRenderer.h"
#include "engine/window/KeepLibraries.h"
#include "engine/window/SdlAudio.h"
#include "engine/window/SdlLibrary.h"
#include "engine/window/SdlRenderer.h"
#include "engine/window/WindowError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine::window
{
namespace
{
constexpr const char* Channel = "window";
constexpr float kWheelStep = 60; // design pixels per wheel notch

// Searches for a substring, because SDL_VIDEODRIVER may hold a comma-separated list of drivers.
bool DriverAskedFor(const char* driver)
{
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && driver && std::strstr(wanted, driver) != nullptr;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0];
}

// Whether a Wayland compositor could be reached at all. When it cannot, SDL's attempt at it only prints Wayland's
// "XDG_RUNTIME_DIR is invalid or not set" to the player's terminal.
bool WaylandReachable()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !display[0])
        return false;
    // An absolute path names the socket itself, so no runtime directory is needed.
    if (display[0] == '/')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, ignored);
}

// Why no window could be shown, in the player's terms.
std::string NoDisplayReason()
{
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string which;
    if (IsSet("DISPLAY"))
        which += std::string(" DISPLAY=") + std::getenv("DISPLAY");
    if (IsSet("WAYLAND_DISPLAY"))
        which += std::string(" WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
    // At least one variable is set here, so the text is not empty and starts with the space that
    // substr(1) drops.
    return "cannot connect to the display (" + which.substr(1) + ")";
}

// Keypad Enter and the right-hand Shift and Control report the code of their main or left twin, so
// the game cannot tell them apart. Keys not listed become None.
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
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::LeftShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::LeftControl;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F12:
        return KeyCode::F12;
    case SDLK_w:
        return KeyCode::W;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_s:
        return KeyCode::S;
    case SDLK_d:
        return KeyCode::D;
    default:
        return KeyCode::None;
    }
}
} // namespace

// Only stores its arguments; the work that can fail is in Create. The engine must outlive the
// window, since Destroy still writes to it.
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
        // Releases what Create had set up before it threw. The unique_ptr then runs the destructor
        // and so Destroy once more, which finds only cleared handles.
        window->Destroy();
        throw;
    }
    return window;
}

void Window::Create()
{
    if (options_.logicalWidth <= 0 || options_.logicalHeight <= 0)
        throw WindowError("the logical size must be positive");
    // The SDL pointers are null until this returns, so it comes before the first hint.
    LoadSdlLibraries();
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    // Mesa's OpenGL (the software renderer under Xvfb among them) then runs its driver on a thread of its
    // own, as GPU drivers do: the game's thread hands a frame over instead of preparing it for the rasteriser
    // itself. A setting already in the environment wins; other drivers ignore it. Not in a leak-checked build:
    // the leak check at exit crashes while it stops the threads when Mesa's driver thread has run.
    if (options_.openGL && !LeakCheckedBuild())
        setenv("mesa_glthread", "true", 0);
    // One pointer: touches arrive as the mouse, the mouse does not pretend to be a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A driver the environment asks for wins; otherwise X11 alone when no Wayland compositor can be reached.
    if (!IsSet("SDL_VIDEODRIVER") && !WaylandReachable() && IsSet("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (!IsSet("SDL_VIDEODRIVER"))
            throw WindowError(NoDisplayReason());
        throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // Set as soon as the start succeeds, so that a throw further down still makes Destroy shut SDL
    // down.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver ? driver : "";
    // Without a display SDL quietly falls back to an invisible window; a player would see nothing.
    if ((driver_ == "offscreen" || driver_ == "dummy") && !DriverAskedFor(driver_.c_str()))
        throw WindowError(NoDisplayReason());

    int width = options_.width, height = options_.height;
    if (width <= 0 || height <= 0)
    {
        SDL_Rect usable{0, 0, 0, 0};
        int displayHeight = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h : 1080;
        // If either size is missing, both are derived: 80 percent of the usable height, and a
        // width in the logical proportions. With 1080 usable and a logical 720x1280 that is 864
        // high and 864 * 720 / 1280 = 486 wide.
        height = std::max(240, displayHeight * 8 / 10);
        width = std::max(135, height * options_.logicalWidth / options_.logicalHeight);
    }
    const bool wantGl = options_.openGL && driver_ != "dummy";
    if (wantGl)
    {
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (wantGl ? SDL_WINDOW_OPENGL : 0));
    // A window without the OpenGL flag is the second try; the flag test further down then leads to
    // the 2D renderer.
    if (!window_ && wantGl)
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_)
        throw WindowError(std::string("cannot open the window: ") + SDL_GetError());

    if (TTF_Init() == 0)
    {
        ttfStarted_ = true;
        font_ = TTF_OpenFont(options_.fontPath.c_str(), 32);
    }
    if (!font_)
        Log::Warning("No font at " + options_.fontPath + " (" + TTF_GetError() +
                         "); texts are not drawn. Install fonts-dejavu-core.",
                     Channel);

    // Three conditions must hold for OpenGL: it was wanted, the window really has the flag, and
    // the context with its renderers starts. Otherwise the accelerated 2D renderer is tried, then
    // the software one. From here on exactly one of glContext_ and renderer_ is set.
    if (!(wantGl && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) && CreateOpenGL()))
    {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_)
            throw WindowError(std::string("cannot draw in the window: ") + SDL_GetError());
        // SDL now scales and letterboxes the drawing itself and reports mouse positions in logical
        // pixels, which ToUi relies on.
        SDL_RenderSetLogicalSize(renderer_, options_.logicalWidth, options_.logicalHeight);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        drawer_ = std::make_unique<SdlRenderer>(renderer_, font_, AssetPaths::Root());
    }

    ui::Screen::SetSize(options_.logicalWidth, options_.logicalHeight);
    // The game now has a screen to show things on (and to ask the player in).
    engine_.App().headless = false;
    // The system clipboard from now on; pages still open through xdg-open.
    PlatformShell::Set(std::make_shared<SdlShell>());
    if (options_.audio)
    {
        audio_ = SdlAudioBackend::Open();
        if (audio_)
            audio::Audio::SetBackend(audio_);
    }
    // Events are handled before the mixer is pumped, once in each input phase. The hooks capture
    // this, so Destroy resets them before anything they use goes.
    inputHook_ = engine_.InputPhase().Subscribe([this] {
        ProcessEvents();
        if (audio_)
            audio_->Pump();
    });
    renderHook_ = engine_.RenderPhase().Subscribe([this] { RenderFrame(); });
    // The provider captures this as well and is replaced by null in Destroy. An empty capture
    // turns into no image.
    ScreenCapture::SetProvider(
        [this]() -> std::optional<ScreenImage>
        {
            auto frame = CaptureFrame();
            if (frame.pixels.empty())
                return std::nullopt;
            return ScreenImage{frame.width, frame.height, std::move(frame.pixels)};
        });
    std::string drawing;
    DeviceInfo::Graphics graphics;
    if (glContext_)
    {
        drawing = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        graphics.deviceName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        graphics.api = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION));
        graphics.shaderLevel = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    }
    else
    {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        drawing = std::string("renderer ") + (info.name ? info.name : "?") + " (no 3D)";
        graphics.deviceName = std::string("SDL ") + (info.name ? info.name : "?");
        graphics.api = "SDL 2D";
    }
    DeviceInfo::SetGraphicsDevice(graphics);
    Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " on " + driver_ + ", " + drawing +
                  ", showing " + std::to_string(options_.logicalWidth) + "x" + std::to_string(options_.logicalHeight),
              Channel);
}

// Returns false with glContext_ null again after any failure it catches, so that Create can put a
// 2D renderer on the same window.
bool Window::CreateOpenGL()
{
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_)
    {
        Log::Warning(std::string("No OpenGL 3.3 here (") + SDL_GetError() + "); the 3D scene is not drawn", Channel);
        return false;
    }
    // A GL call needs a current context, and both the renderers below and glGetString in Create
    // depend on this one.
    SDL_GL_MakeCurrent(window_, glContext_);
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    try
    {
        LoadGlFunctions();
        scene_ = std::make_unique<GlSceneRenderer>(AssetPaths::Root());
        glUi_ = std::make_unique<GlUiRenderer>(font_, AssetPaths::Root());
    }
    catch (const std::exception& error)
    {
        Log::Warning(std::string("OpenGL drawing cannot start (") + error.what() + "); the 3D scene is not drawn",
                     Channel);
        scene_.reset();
        glUi_.reset();
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        return false;
    }
    return true;
}

GlViewport Window::GameArea() const
{
    // The logical screen, as large as fits and centred, in drawable pixels.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    GlViewport area;
    area.logicalWidth = options_.logicalWidth;
    area.logicalHeight = options_.logicalHeight;
    // The smaller ratio makes the whole logical screen fit: a logical 100x200 in 800x800 pixels
    // gives min(8, 4) = 4, so an area of 400x800 with x 200 and y 0.
    const float scale = std::min(static_cast<float>(dw) / static_cast<float>(options_.logicalWidth),
                                 static_cast<float>(dh) / static_cast<float>(options_.logicalHeight));
    // A drawable of zero size would give scale 0; 1 keeps the area's scale usable as a divisor.
    area.scale = scale > 0 ? scale : 1;
    area.width = static_cast<int>(std::lround(static_cast<float>(options_.logicalWidth) * area.scale));
    area.height = static_cast<int>(std::lround(static_cast<float>(options_.logicalHeight) * area.scale));
    area.x = (dw - area.width) / 2;
    area.y = (dh - area.height) / 2;
    return area;
}

Vector2 Window::ToUi(int x, int y) const
{
    // The 2D renderer hands mouse positions over in logical pixels already; with OpenGL they are window
    // coordinates, mapped here through the letterbox. Both come y down; the UI is y up.
    float lx = static_cast<float>(x), ly = static_cast<float>(y);
    if (glContext_)
    {
        int ww = 0, wh = 0;
        // Mouse events come in window coordinates, which differ from drawable pixels on a high-DPI
        // display, so GameArea's scale does not fit here.
        SDL_GetWindowSize(window_, &ww, &wh);
        const float scale = std::min(static_cast<float>(ww) / static_cast<float>(options_.logicalWidth),
                                     static_cast<float>(wh) / static_cast<float>(options_.logicalHeight));
        if (scale > 0)
        {
            const float ox = (static_cast<float>(ww) - static_cast<float>(options_.logicalWidth) * scale) * 0.5f;
            const float oy = (static_cast<float>(wh) - static_cast<float>(options_.logicalHeight) * scale) * 0.5f;
            // With a logical 100x200 in an 800x800 window the scale is 4 and ox 200, so x 402
            // gives floor(202 / 4) = 50. Positions in the bands come out negative or beyond the
            // logical size.
            lx = std::floor((lx - ox) / scale);
            ly = std::floor((ly - oy) / scale);
        }
    }
    // The half moves the point to the logical pixel's centre: at a logical height of 200, y 0
    // becomes 199.5 and y 199 becomes 0.5.
    return Vector2{lx + 0.5f, static_cast<float>(options_.logicalHeight) - ly - 0.5f};
}

std::optional<SDL_Point> Window::ToWindow(Vector2 uiPoint) const
{
    const float width = static_cast<float>(options_.logicalWidth), height = static_cast<float>(options_.logicalHeight);
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(uiPoint.x >= 0 && uiPoint.x < width && uiPoint.y >= 0 && uiPoint.y < height))
        return std::nullopt;
    // The UI is y up; the window, and the logical pixels of the 2D renderer, are y down.
    const float lx = uiPoint.x, ly = height - uiPoint.y;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float wx = lx, wy = ly;
    if (glContext_)
    {
        const float scale = std::min(static_cast<float>(ww) / width, static_cast<float>(wh) / height);
        if (!(scale > 0))
            return std::nullopt;
        // Undoes ToUi: with a logical 100x200 in an 800x800 window, UI point (50.5, 100.5) has ly
        // 99.5 and lands on window pixel (402, 398), which ToUi maps back to the same point.
        wx = (static_cast<float>(ww) - width * scale) * 0.5f + lx * scale;
        wy = (static_cast<float>(wh) - height * scale) * 0.5f + ly * scale;
    }
    else
    {
        int x = 0, y = 0;
        SDL_RenderLogicalToWindow(renderer_, lx, ly, &x, &y);
        wx = static_cast<float>(x);
        wy = static_cast<float>(y);
    }
    const SDL_Point pixel{static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy))};
    if (pixel.x < 0 || pixel.x >= ww || pixel.y < 0 || pixel.y >= wh)
        return std::nullopt;
    return pixel;
}

// Queues a synthetic mouse event in window coordinates, so it takes the same path through
// ProcessEvents as the player's own and has no effect until then. False means the point is outside
// the game's area or the window, or SDL did not take the event.
bool Window::QueueMouse(MouseAction action, Vector2 uiPoint)
{
    const auto pixel = ToWindow(uiPoint);
    if (!pixel)
        return false;
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    if (action == MouseAction::Move)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window_);
        // mouseDown_ changes when a button event is handled, not when it is queued, so a press
        // still waiting in the queue does not show here.
        event.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
        event.motion.x = pixel->x;
        event.motion.y = pixel->y;
    }
    else
    {
        event.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = pixel->x;
        event.button.y = pixel->y;
    }
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative number for an error.
    if (SDL_PushEvent(&event) != 1)
    {
        Log::Error(std::string("Cannot queue a mouse event: ") + SDL_GetError(), Channel);
        return false;
    }
    return true;
}

// Ends in HandleEvent's close case and so in engine_.Quit(); the window itself stays open until it
// is destroyed.
void Window::QueueClose()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window_);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    if (SDL_PushEvent(&event) != 1)
        Log::Error(std::string("Cannot queue the window's close: ") + SDL_GetError(), Channel);
}

Window::~Window() { Destroy(); }

// Each SDL call is guarded by a handle or flag that is cleared afterwards, so this can run twice,
// or after LoadSdlLibraries threw and the SDL pointers are still null.
void Window::Destroy()
{
    ScreenCapture::SetProvider(nullptr);
    DeviceInfo::SetGraphicsDevice(std::nullopt);
    // Unhooked before anything is released, so no phase can call into a window that is half taken
    // down.
    inputHook_.Reset();
    renderHook_.Reset();
    if (audio_)
    {
        // The audio system lets go of the back end before this reference does, and all before
        // SDL_Quit, which shuts down sound too.
        audio::Audio::SetBackend(nullptr);
        audio_.reset();
    }
    PlatformShell::Set(nullptr);
    engine_.App().headless = true;
    drawer_.reset();
    // Deleting GL objects acts on the current context, so this one is made current before the
    // scene and UI go.
    if (glContext_)
        SDL_GL_MakeCurrent(window_, glContext_);
    scene_.reset();
    glUi_.reset();
    if (glContext_)
        SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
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
        KeepLoadedLibrariesForTheLeakCheck();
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
    auto toUi = [this](int x, int y) { return ToUi(x, y); };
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
                // The button may be released over another window without an event arriving here,
                // so the press is cancelled instead of left hanging. A later release then finds
                // mouseDown_ false and sends no PointerUp.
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
        Input::SetMousePosition(toUi(event.button.x, event.button.y));
        // Left is 0, right 1, and every other button, the middle one included, 2. Only the left
        // button goes on to the UI, as pointer 0.
        Input::PressMouseButton(event.button.button == SDL_BUTTON_LEFT    ? 0
                                : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                          : 2);
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            mouseDown_ = true;
            events.PointerDown(0, toUi(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        Input::SetMousePosition(toUi(event.button.x, event.button.y));
        Input::ReleaseMouseButton(event.button.button == SDL_BUTTON_LEFT    ? 0
                                  : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                            : 2);
        // Without a press seen by this window there is nothing for the UI to end, but Input is
        // told of the release in any case.
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_)
        {
            mouseDown_ = false;
            events.PointerUp(0, toUi(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        Input::SetMousePosition(toUi(event.motion.x, event.motion.y));
        events.PointerMove(0, toUi(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float logicalX = static_cast<float>(x), logicalY = static_cast<float>(y);
        // SDL_GetMouseState gives window coordinates, unlike the renderer's mouse events, so in 2D
        // they are turned into logical pixels here. With OpenGL ToUi does it.
        if (renderer_)
            SDL_RenderWindowToLogical(renderer_, x, y, &logicalX, &logicalY);
        // SDL marks reversed (natural) scrolling as flipped; the sign turns it back to the wheel's
        // own direction. Half a notch then scrolls the UI by 0.5 * 60 = 30.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::AddMouseScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        events.Scroll(toUi(static_cast<int>(logicalX), static_cast<int>(logicalY)),
                      {event.wheel.preciseX * kWheelStep * flip, event.wheel.preciseY * kWheelStep * flip});
        break;
    }
    case SDL_KEYDOWN:
        // A held key repeats as further key-down events; only the first is a press.
        if (!event.key.repeat)
            Input::PressKey(KeyFor(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        Input::ReleaseKey(KeyFor(event.key.keysym.sym));
        break;
    case SDL_TEXTINPUT:
        // Typed characters arrive here as UTF-8, after the keyboard layout, apart from the key
        // codes above.
        Input::AddInputString(event.text.text);
        break;
    default:
        break;
    }
}

void Window::Draw()
{
    const Color backdrop{0.08f, 0.09f, 0.11f, 1};
    if (glContext_)
    {
        SDL_GL_MakeCurrent(window_, glContext_);
        GlViewport area = GameArea();
        // Black letterbox bands, the backdrop in the game's area, the cameras, then every canvas over them.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, area.width + 2 * area.x, area.height + 2 * area.y);
        glClearColor(0, 0, 0, 1);
        // glClear obeys the scissor test, so this clears everything only because the test is off;
        // the depth is cleared once here for the scene.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.width, area.height);
        glClearColor(backdrop.r, backdrop.g, backdrop.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        scene_->Draw(area);
        glUi_->SetViewport(area);
        glUi_->BeginFrame(options_.logicalWidth, options_.logicalHeight);
        ui::CanvasDrawer::DrawAll(*glUi_);
        glUi_->EndFrame();
        return;
    }
    if (!warnedNo3d_ && !RenderWorld::Current().cameras.items().empty())
    {
        warnedNo3d_ = true;
        Log::Warning("This window draws without OpenGL; the 3D scene is not shown", Channel);
    }
    // The letterbox bands stay black; the game's area gets a dark backdrop under the canvases.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer_->BeginFrame(options_.logicalWidth, options_.logicalHeight);
    drawer_->FillRect({0, 0, static_cast<float>(options_.logicalWidth), static_cast<float>(options_.logicalHeight)},
                      backdrop);
    ui::CanvasDrawer::DrawAll(*drawer_);
    drawer_->EndFrame();
}

void Window::Present()
{
    if (glContext_)
        SDL_GL_SwapWindow(window_);
    else
        SDL_RenderPresent(renderer_);
}

// Draw and Present are apart so that CaptureFrame can draw a frame without showing it.
void Window::RenderFrame()
{
    Draw();
    Present();
}

Window::Capture Window::CaptureFrame()
{
    // Draws a fresh frame, because the back buffer's content is undefined after a swap or present.
    Draw();
    Capture capture;
    // The whole window at its pixel size, letterbox bands included, read into a buffer of exactly the rectangle
    // the read fills.
    int width = 0, height = 0;
    if (glContext_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
    else if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        width = height = 0;
    if (width <= 0 || height <= 0)
    {
        Log::Error(std::string("Cannot read the window's size: ") + SDL_GetError(), Channel);
        return capture;
    }
    capture.width = width;
    capture.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    capture.pixels.assign(count, 0);
    if (glContext_)
    {
        // The back buffer just drawn, rows turned to run from the top.
        std::vector<uint8_t> rgba(count * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // OpenGL's row 0 is the bottom one: with a height of 800, output row 0 reads row
                // 799.
                const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                                          static_cast<size_t>(x)) * 4];
                // Packs 0xAARRGGBB with alpha forced to opaque: bytes 12, 34, 56 in hex give
                // 0xFF123456.
                capture.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            }
        return capture;
    }
    // SDL reads only inside the viewport, which the logical size shrinks to the game's area and rounds its own
    // way (at 1x1 to nothing); lifting the logical size for the read makes the whole output the rectangle it
    // fills. The drawn frame stays.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_Rect whole{0, 0, width, height};
    int read = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, capture.pixels.data(), width * 4);
    // Put back even when the read failed, since later drawing and the mouse mapping depend on it.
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
    // The surface borrows the pixels of capture and does not copy them, so capture has to live
    // until the surface is freed.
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
