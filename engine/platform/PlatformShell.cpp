/*
 * Checks addresses and hands them to the desktop through xdg-open, and keeps the shell the engine
 * currently uses. DesktopShell and RecordingShell apply the same two checks from PlatformShell, so
 * a test sees an address accepted or refused as the desktop would. Only after a check passes does
 * the desktop start a process or the recorder store the address.
 */
#include "engine/platform/PlatformShell.h"

#include "engine/core/EngineParts.h"
#include "engine/log/Log.h"

#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; the child gets this process's environment through
// it.
extern char** environ;

namespace engine
{

namespace
{

// The engine's shell, once a front-end or a test set one or it was first used.
struct Installed
{
    std::shared_ptr<IPlatformShell> shell;
};

} // namespace

bool PlatformShell::IsOpenableUrl(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative. The limit 0x21
    // refuses the space too.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f)
            return false;
    return true;
}

bool PlatformShell::IsOpenableMailLink(const std::string& url)
{
    constexpr std::string_view scheme = "mailto:";
    // A bare "mailto:" with nothing after it is refused.
    if (url.rfind(scheme, 0) != 0 || url.size() == scheme.size())
        return false;
    for (unsigned char c : std::string_view(url).substr(scheme.size()))
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && std::string_view("-._~%@?&=+").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

IPlatformShell& PlatformShell::Current()
{
    auto& shell = Part<Installed>().shell;
    // Also reached after Set(nullptr): the next call makes a new DesktopShell, whose clipboard
    // starts empty.
    if (!shell)
        shell = std::make_shared<DesktopShell>();
    return *shell;
}

void PlatformShell::Set(std::shared_ptr<IPlatformShell> shell) { Part<Installed>().shell = std::move(shell); }

namespace
{

// The address is one argument of xdg-open; no shell ever reads it.
bool StartXdgOpen(const std::string& url)
{
    // argv needs writable char pointers, so both strings are copied into locals; the list must end
    // with null.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself and does not report through errno.
    int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        Log::Warning("Cannot open the browser (xdg-open): error " + std::to_string(error), "platform");
        return false;
    }
    // Reaped in the background so no finished child is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means that xdg-open started; its exit status is not looked at.
    return true;
}

} // namespace

bool DesktopShell::OpenUrl(const std::string& url)
{
    if (!PlatformShell::IsOpenableUrl(url))
    {
        Log::Warning("Not opening \"" + url + "\": only http and https pages open in the browser", "platform");
        return false;
    }
    return StartXdgOpen(url);
}

bool DesktopShell::OpenMail(const std::string& mailtoUrl)
{
    if (!PlatformShell::IsOpenableMailLink(mailtoUrl))
    {
        // The text may hold the player's words: it is not logged.
        Log::Warning("Not opening a mail address that is not an escaped mailto: link", "platform");
        return false;
    }
    return StartXdgOpen(mailtoUrl);
}

bool RecordingShell::OpenUrl(const std::string& url)
{
    if (!PlatformShell::IsOpenableUrl(url))
        return false;
    // Pages and mail links share one list, in the order they were asked for.
    urls_.push_back(url);
    return true;
}

bool RecordingShell::OpenMail(const std::string& mailtoUrl)
{
    if (!PlatformShell::IsOpenableMailLink(mailtoUrl))
        return false;
    urls_.push_back(mailtoUrl);
    return true;
}

} // namespace engine
