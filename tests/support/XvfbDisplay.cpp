/*
 * Runs one Xvfb child process for the test process and points the environment at it. The
 * constructor forks, hands the child a pipe and blocks until the display number arrives through
 * it; the destructor ends the child and reaps it. Shared() builds the instance on its first call
 * and sets the environment again on each call.
 */
#include "support/XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

XvfbDisplay& XvfbDisplay::Shared()
{
    static XvfbDisplay display;
    display.Use();
    return display;
}

XvfbDisplay::XvfbDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot start Xvfb");
    if (pid_ == 0)
    {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            dup2(null, 2);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x2100x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only when execlp() fails; _exit() skips the exit handlers copied from the
        // parent.
        _exit(127);
    }
    // With the parent's write end open, a child that died would give no end of file, and the read
    // would wait for the time-out.
    close(fds[1]);
    // Xvfb writes the display number it took once it is ready.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (true)
    {
        // The 15 seconds apply to each byte. "42" and a newline give ":42"; a time-out or end of
        // file before the first digit leaves the number empty.
        if (poll(&wait, 1, 15000) <= 0)
            break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed? scripts/setup.sh installs it)");
    }
    display_ = ":" + number;
}

void XvfbDisplay::Use() const
{
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

void KeepGraphicsDriversLoaded()
{
    // RTLD_NOLOAD touches only libraries that are already loaded, and RTLD_NODELETE keeps them
    // mapped after later dlclose() calls.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            const char* name = info->dlpi_name;
            if (name &&
                (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

XvfbDisplay::~XvfbDisplay()
{
    if (pid_ > 0)
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

} // namespace testing_support
