#include "engine/platform/PlatformShell.h"

#include "engine/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine
{

namespace
{

std::shared_ptr<IPlatformShell>& Installed()
{
    static std::shared_ptr<IPlatformShell> shell;
    return shell;
}

} // namespace

bool PlatformShell::IsOpenableUrl(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f)
            return false;
    return true;
}

IPlatformShell& PlatformShell::Current()
{
    auto& shell = Installed();
    if (!shell)
        shell = std::make_shared<DesktopShell>();
    return *shell;
}

void PlatformShell::Set(std::shared_ptr<IPlatformShell> shell) { Installed() = std::move(shell); }

bool DesktopShell::OpenUrl(const std::string& url)
{
    if (!PlatformShell::IsOpenableUrl(url))
    {
        Log::Warning("Not opening \"" + url + "\": only http and https pages open in the browser", "platform");
        return false;
    }
    // The address is one argument of xdg-open; no shell ever reads it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        Log::Warning("Cannot open the browser (xdg-open): error " + std::to_string(error), "platform");
        return false;
    }
    // Reaped in the background so no finished child is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool RecordingShell::OpenUrl(const std::string& url)
{
    if (!PlatformShell::IsOpenableUrl(url))
        return false;
    urls_.push_back(url);
    return true;
}

} // namespace engine
