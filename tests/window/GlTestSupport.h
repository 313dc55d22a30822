#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/core/Screen.h"
#include "engine/window/Window.h"
#include "support/TestEngine.h"
#include "support/XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace gltest
{

struct Rgb
{
    int r = 0, g = 0, b = 0;
};
inline Rgb Split(uint32_t argb)
{
    return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
}

// A real window drawing through OpenGL 3.3 (Mesa's software renderer) on a private Xvfb server: 540x960 with
// the same logical size, so one logical pixel is one read-back pixel.
class GlWindowTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        EngineTest::SetUp();
        engine::window::WindowOptions options;
        options.width = options.logicalWidth = 540;
        options.height = options.logicalHeight = 960;
        options.vsync = false;
        window = engine::window::Window::Open(Engine(), options);
        ASSERT_TRUE(window->UsesOpenGL()) << "Mesa's software OpenGL (libgl1-mesa-dri) should serve Xvfb";
        testing_support::KeepGraphicsDriversLoaded();
    }
    void TearDown() override
    {
        window.reset();
        EngineTest::TearDown();
    }

    // A click (down and up) at a UI point (pixels, origin lower-left), through SDL's event queue.
    void Click(engine::Vector2 uiPoint)
    {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(window->sdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = static_cast<int>(uiPoint.x);
        down.button.y = static_cast<int>(960 - uiPoint.y);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        ASSERT_EQ(SDL_PushEvent(&up), 1);
    }

    std::unique_ptr<engine::window::Window> window;
};

} // namespace gltest
