#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/core/Screen.h"
#include "engine/window/Window.h"
#include "support/TestEngine.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"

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
class GlWindowTest : public testing_support::WindowFixture<testing_support::EngineTest>
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        WindowFixture::SetUp();
        auto options = Portrait();
        options.vsync = false;
        OpenWindow(options);
        ASSERT_TRUE(window->UsesOpenGL()) << "Mesa's software OpenGL (libgl1-mesa-dri) should serve Xvfb";
        testing_support::KeepGraphicsDriversLoaded();
    }
};

} // namespace gltest
