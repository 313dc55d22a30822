#pragma once

// For the tests that link the window front-end (engine.window): the only place a test clicks in a real window.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "support/XvfbDisplay.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support
{

// A real window over a run fixture (a headless engine, the whole game, ...), 540x960 pixels with the same logical
// size unless a test asks otherwise, so one UI point is one window pixel; clicks go through SDL's event queue as
// the mouse makes them. The derived fixture opens the window after the run's SetUp; it is closed before the run
// ends.
template <class Run> class WindowFixture : public Run
{
protected:
    static engine::window::WindowOptions Portrait()
    {
        engine::window::WindowOptions options;
        options.width = options.logicalWidth = 540;
        options.height = options.logicalHeight = 960;
        return options;
    }
    void OpenWindow(const engine::window::WindowOptions& options = Portrait())
    {
        height_ = options.height;
        window = engine::window::Window::Open(this->Engine(), options);
    }
    // The portrait window drawn with OpenGL on the test's Xvfb, without vsync (frames run as fast as the test steps
    // them), and the graphics drivers kept loaded for the leak check. Call after the run's SetUp, with
    // XvfbDisplay::Shared() called before it.
    void OpenGlPortraitWindow()
    {
        auto options = Portrait();
        options.vsync = false;
        OpenWindow(options);
        ASSERT_TRUE(window->UsesOpenGL());
        KeepGraphicsDriversLoaded();
    }
    void TearDown() override
    {
        window.reset();
        Run::TearDown();
    }

    // A left click (down and up) at a UI point (pixels, origin lower-left), queued for the next frame.
    void PushClick(engine::Vector2 uiPoint)
    {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(window->sdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = static_cast<int>(uiPoint.x);
        down.button.y = static_cast<int>(static_cast<float>(height_) - uiPoint.y); // raster rows go down
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
    }
    // A click at the centre of a widget, and the frame that handles it.
    void Click(engine::GameObject& widget)
    {
        PushClick(Centre(widget));
        this->Step();
    }
    void Click(engine::ui::Button& button) { Click(button.gameObject()); }

    // A key pressed and released as the keyboard makes it, each in a frame of its own.
    void Key(SDL_Keycode key)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.windowID = SDL_GetWindowID(window->sdlWindow());
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = key;
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
        this->Step();
        ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
        this->Step();
    }

    // The centre of a widget on the screen, in UI points.
    static engine::Vector2 Centre(engine::GameObject& widget)
    {
        auto rect = widget.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    // The colour (ARGB) drawn at the centre of a widget.
    uint32_t CentreColour(engine::GameObject& widget)
    {
        auto centre = Centre(widget);
        auto frame = window->CaptureFrame();
        return frame.At(static_cast<int>(centre.x), static_cast<int>(static_cast<float>(height_) - centre.y));
    }
    // The window as a BMP file in the folder CRETAVALE_TEST_SCREENSHOTS names, when it names one.
    void Screenshot(const std::string& name)
    {
        if (const char* folder = std::getenv("CRETAVALE_TEST_SCREENSHOTS"))
            window->SaveScreenshot(std::string(folder) + "/" + name);
    }

    std::unique_ptr<engine::window::Window> window;

private:
    int height_ = 960;
};

// The game's window tests: SDL's dummy drivers (no display needed), the device speaking `locale` for the test and
// the window of `options` opened after the run's SetUp. A derived fixture sets either in its constructor.
template <class Run> class DummyWindowFixture : public WindowFixture<Run>
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (options.audio)
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        Run::SetUp();
        engine::DeviceLocale::Set(locale);
        this->OpenWindow(options);
    }
    void TearDown() override
    {
        engine::DeviceLocale::Reset();
        WindowFixture<Run>::TearDown();
    }

    engine::DeviceLocale locale{engine::SystemLanguage::English, true, '.'};
    engine::window::WindowOptions options = WindowFixture<Run>::Portrait();
};

} // namespace testing_support
