#pragma once

#include <string>
#include <sys/types.h>

namespace testing_support
{

// A private X server (Xvfb, 24-bit colour, Mesa's software OpenGL) for the tests that draw through OpenGL,
// started on first use and stopped when the test process ends; DISPLAY points at it. Each test process gets
// its own, so tests run in parallel without sharing a screen.
class XvfbDisplay
{
public:
    // Throws std::runtime_error (with the reason) when Xvfb cannot be started; scripts/setup.sh installs it.
    static XvfbDisplay& Shared();
    // Points DISPLAY (and SDL's video driver) at the server again, after a test changed them.
    void Use() const;
    const std::string& display() const { return display_; }

    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

private:
    XvfbDisplay();
    pid_t pid_ = -1;
    std::string display_;
};

// Keeps the OpenGL driver libraries loaded after SDL lets go of them, so the leak checker can still name
// them at exit (their one-time allocations are waived by name in TestMain). Call once a context exists.
void KeepGraphicsDriversLoaded();

} // namespace testing_support
