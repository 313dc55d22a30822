#include "engine/log/Log.h"

#include <gtest/gtest.h>

// Under the leak checker: allocations the system's display and OpenGL libraries make once and never free
// (D-Bus, which SDL's X11 driver starts, and Mesa's driver) are theirs, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests capture what they expect to see; the console only shows errors.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
