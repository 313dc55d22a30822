#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "engine/window/Window.h"
#include "engine/window/WindowError.h"
#include "support/TestEngine.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using engine::Color;
using engine::Vector2;
using namespace engine::ui;
using engine::window::Window;

namespace
{
constexpr uint32_t kRed = 0xFFFF0000;

// A real window, 540x960 with the same logical size, so one logical pixel is one read-back pixel. The canvas
// keeps its 1080x1920 design: one design unit is half a pixel. Each test runs twice: on SDL's dummy video
// driver (no display, SDL's 2D renderer) and through OpenGL on a private Xvfb server.
class WindowTest : public testing_support::WindowFixture<testing_support::EngineTest>, public ::testing::WithParamInterface<std::string>
{
protected:
    bool OpenGL() const { return GetParam() == "opengl"; }
    void SetUp() override
    {
        if (OpenGL())
            testing_support::XvfbDisplay::Shared();
        else
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowFixture::SetUp();
        OpenWindow();
        if (OpenGL())
            testing_support::KeepGraphicsDriversLoaded();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    // Puts a rectangle with its lower-left corner at (x, y) design units.
    RectTransform* Place(RectTransform* rect, float x, float y, float w, float h)
    {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        return rect;
    }
    void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    Canvas* canvas = nullptr;
};

TEST_P(WindowTest, TheUiSeesTheWindowsLogicalSize)
{
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(window->VideoDriver(), OpenGL() ? "x11" : "dummy");
    EXPECT_EQ(window->UsesOpenGL(), OpenGL());
}

TEST_P(WindowTest, HorizontalFillOfAQuarterColoursExactlyTheLeftQuarter)
{
    // 400x200 design units at (100, 100): pixels x 50..250, y (raster) 810..910.
    auto* bar = UiBuilder::CreateImage(canvas->gameObject(), "Bar", {400, 200}, {1, 0, 0, 1});
    Place(bar->rectTransform(), 100, 100, 400, 200);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    auto frame = window->CaptureFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    int red = 0;
    for (int y = 790; y < 930; ++y)
    {
        for (int x = 30; x < 270; ++x)
        {
            bool inside = x >= 50 && x < 100 && y >= 810 && y < 910;
            bool isRed = frame.At(x, y) == kRed;
            red += isRed;
            if (inside != isRed)
            {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << frame.At(x, y);
                return;
            }
        }
    }
    EXPECT_EQ(red, 50 * 100);
}

TEST_P(WindowTest, GroupAlphaBlendsOverTheBackdrop)
{
    auto* square = UiBuilder::CreateImage(canvas->gameObject(), "Square", {100, 100}, {1, 1, 1, 1});
    Place(square->rectTransform(), 0, 0, 100, 100);
    square->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto frame = window->CaptureFrame();
    uint32_t pixel = frame.At(10, 950);
    int r = (pixel >> 16) & 0xFF;
    // Half white over the backdrop (0.08 of 255 = 20): about 138.
    EXPECT_NEAR(r, 138, 3);
}

TEST_P(WindowTest, TextDrawsInsideItsRectangle)
{
    ASSERT_TRUE(window->HasFont()) << "fonts-dejavu-core provides the font";
    auto* label = UiBuilder::CreateText(canvas->gameObject(), "Label", "Cretavale 42", 80, {800, 200});
    Place(label->rectTransform(), 100, 1000, 800, 200);
    label->SetColor({1, 1, 1, 1});
    auto frame = window->CaptureFrame();
    int lit = 0, outside = 0;
    for (int y = 0; y < frame.height; ++y)
    {
        for (int x = 0; x < frame.width; ++x)
        {
            bool bright = ((frame.At(x, y) >> 8) & 0xFF) > 128;
            bool inside = x >= 50 && x < 450 && y >= 960 - 600 && y < 960 - 500;
            (inside ? lit : outside) += bright;
        }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
    // Rich text colours its part.
    label->SetText("<color=#00FF00>42</color>");
    frame = window->CaptureFrame();
    int green = 0;
    for (int y = 360; y < 460; ++y)
        for (int x = 50; x < 450; ++x)
        {
            uint32_t p = frame.At(x, y);
            green += ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 60;
        }
    EXPECT_GT(green, 50);
}

TEST_P(WindowTest, AClickAtAButtonsCentrePressesIt)
{
    int clicks = 0;
    auto* button = UiBuilder::CreateButton(canvas->gameObject(), "Ok", "OK", [&] { ++clicks; }, {300, 120});
    Place(button->GetComponent<RectTransform>(), 200, 300, 300, 120);
    Step();
    Vector2 centre = button->GetComponent<RectTransform>()->ScreenCenter();
    PushClick(centre);
    Step();
    EXPECT_EQ(clicks, 1);
    // A click beside it does nothing; nor does one while it is not interactable.
    PushClick(centre + Vector2{200, 0});
    Step();
    button->SetInteractable(false);
    PushClick(centre);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_P(WindowTest, KeysFocusMinimiseAndCloseReachTheEngine)
{
    int backs = 0;
    auto backSubscription = engine::Input::backPressed().Subscribe([&] { ++backs; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    Step();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window->sdlWindow());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Step();
    EXPECT_FALSE(Engine().App().isFocused);

    SDL_Event minimise = focus;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimise);
    Step();
    EXPECT_TRUE(Engine().App().isPaused);
    SDL_Event restore = focus;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(restore);
    Step();
    EXPECT_FALSE(Engine().App().isPaused);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    EXPECT_TRUE(Engine().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowTest, ::testing::Values("dummy", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& driver) { return driver.param; });

// The scripted player's mouse (Window::QueueMouse): a point of the UI's screen becomes the window pixel that shows
// it, at any window shape, and the click reaches what the player sees there: the widget, or the panel over it.
class WindowMouse : public testing_support::WindowFixture<testing_support::EngineTest>,
                    public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        if (GetParam() == "opengl")
            testing_support::XvfbDisplay::Shared();
        else
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        WindowFixture::SetUp();
    }
    // Moved there and pressed in one frame, released in the next, as the script's mouse clicks.
    void MouseClick(Vector2 at)
    {
        ASSERT_TRUE(window->QueueMouse(Window::MouseAction::Move, at));
        ASSERT_TRUE(window->QueueMouse(Window::MouseAction::Press, at));
        Step();
        ASSERT_TRUE(window->QueueMouse(Window::MouseAction::Release, at));
        Step();
    }
};

TEST_P(WindowMouse, ClicksWhatShowsAtThePointThroughTheLetterbox)
{
    struct Size
    {
        int width, height;
    };
    // Portrait at the phone's shape, and shapes with bands beside and above the game.
    for (Size size : {Size{720, 1280}, Size{1280, 1024}, Size{600, 1400}})
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        window.reset();
        engine::window::WindowOptions options;
        options.width = size.width;
        options.height = size.height;
        options.vsync = false;
        OpenWindow(options);
        auto* canvas = UiBuilder::CreateCanvas("Canvas");
        int open = 0, covered = 0, cover = 0;
        // Small buttons near the corners, where a mapping that is off shows most.
        auto* low = UiBuilder::CreateButton(canvas->gameObject(), "Low", "", [&] { ++open; }, {60, 60});
        auto* high = UiBuilder::CreateButton(canvas->gameObject(), "High", "", [&] { ++covered; }, {60, 60});
        auto place = [](engine::GameObject& object, float x, float y, float w, float h)
        {
            auto* rect = object.GetComponent<RectTransform>();
            rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
            rect->anchoredPosition = {x, y};
            rect->sizeDelta = {w, h};
        };
        place(low->gameObject(), 10, 10, 60, 60);
        place(high->gameObject(), 1000, 1840, 60, 60);
        // A panel over the high one, drawn after it and taking clicks itself.
        auto* panel = UiBuilder::CreateButton(canvas->gameObject(), "Panel", "", [&] { ++cover; }, {200, 200});
        place(panel->gameObject(), 900, 1750, 180, 170);
        Step();

        MouseClick(Centre(low->gameObject()));
        EXPECT_EQ(open, 1);
        MouseClick(Centre(high->gameObject()));
        EXPECT_EQ(covered, 0);
        EXPECT_EQ(cover, 1);
        // Nothing outside the game's picture can be clicked.
        for (Vector2 outside : {Vector2{-1, 40}, Vector2{1080, 40}, Vector2{40, -0.5f}, Vector2{40, 1920}})
            EXPECT_FALSE(window->QueueMouse(Window::MouseAction::Press, outside)) << outside.x << "," << outside.y;
        engine::GameObject::Destroy(&canvas->gameObject());
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowMouse, ::testing::Values("dummy", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& driver) { return driver.param; });

// The picture is the whole window at its exact size, letterbox bands included, whatever the window's shape and on
// both drawing paths: the buffer is the rectangle the read fills (it once came from a rounded viewport, overflowed
// at most sizes, came out a pixel short, and was empty for a 1x1 window).
class WindowCapture : public ::testing::TestWithParam<std::string>
{
};

TEST_P(WindowCapture, ThePictureIsTheWholeWindowAtItsSize)
{
    const bool openGL = GetParam() == "opengl";
    if (openGL)
        testing_support::XvfbDisplay::Shared();
    else
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Size
    {
        int width, height;
    };
    for (Size size : {Size{540, 960}, Size{720, 1280}, Size{1280, 1024}, Size{1, 1}, Size{1000, 700}, Size{333, 777}})
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        testing_support::TempFolder data;
        engine::EngineOptions engineOptions;
        engineOptions.dataDir = data.path();
        engine::Engine engine(engineOptions);
        engine::window::WindowOptions options;
        options.width = size.width;
        options.height = size.height;
        auto window = Window::Open(engine, options);
        if (openGL)
            testing_support::KeepGraphicsDriversLoaded();

        auto frame = window->CaptureFrame();
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
        // The game keeps its 1080x1920 shape in the middle; the bands beside or above it stay black.
        float scale = std::min(size.width / 1080.0f, size.height / 1920.0f);
        constexpr uint32_t kBlack = 0xFF000000;
        if (size.width - 1080 * scale >= 4)
        {
            EXPECT_EQ(frame.At(0, size.height / 2), kBlack);
        }
        if (size.height - 1920 * scale >= 4)
        {
            EXPECT_EQ(frame.At(size.width / 2, 0), kBlack);
        }
        if (size.width >= 2 && size.height >= 2)
        {
            // The dark backdrop (0.08 of 255 = 20 red) under the canvases.
            int red = (frame.At(size.width / 2, size.height / 2) >> 16) & 0xFF;
            EXPECT_NEAR(red, 20, 2);
        }

        std::string file = (data.path() / "shot.bmp").string();
        ASSERT_TRUE(window->SaveScreenshot(file));
        SDL_Surface* image = SDL_LoadBMP(file.c_str());
        ASSERT_NE(image, nullptr) << SDL_GetError();
        EXPECT_EQ(image->w, size.width);
        EXPECT_EQ(image->h, size.height);
        SDL_FreeSurface(image);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowCapture, ::testing::Values("dummy", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& driver) { return driver.param; });


TEST(WindowWithoutDisplay, RefusesToOpenAnInvisibleWindow)
{
    // With no display and no driver asked for, SDL would fall back to an off-screen window nobody sees.
    testing_support::TempFolder data;
    engine::EngineOptions options;
    options.dataDir = data.path();
    engine::Engine engine(options);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try
    {
        auto window = Window::Open(engine);
        // A machine with a real display driver (other than X11 and Wayland) may still open one.
        EXPECT_NE(window->VideoDriver(), "offscreen");
        EXPECT_NE(window->VideoDriver(), "dummy");
    }
    catch (const engine::window::WindowError& error)
    {
        EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
    }
}

} // namespace
