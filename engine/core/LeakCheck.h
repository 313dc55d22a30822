#pragma once

// What the address sanitizer's leak check at exit does not count as ours: allocations the system's display and
// OpenGL libraries make once and never free. SDL opens a D-Bus connection for the window and, on purpose, never
// calls dbus_shutdown() (it would close D-Bus for the whole process); Mesa's driver, LLVM (its shader compiler),
// GLX and X11 keep theirs until exit. The game and the test programs return this from
// `__lsan_default_suppressions`, so a sanitizer build is clean out of the box.

namespace engine
{

inline constexpr const char* kSystemLeakSuppressions = "leak:libdbus-1.so\n"
                                                       "leak:_dri.so\n"
                                                       "leak:libLLVM\n"
                                                       "leak:libGLX_mesa.so\n"
                                                       "leak:libglapi.so\n"
                                                       "leak:libX11.so\n";

} // namespace engine
